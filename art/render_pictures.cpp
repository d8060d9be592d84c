// Makes the pictures of the board's first frame, the title and the card back, with the game's
// own drawing code, for each pixel ratio given in percent: <folder>/title-<percent>.argb and
// <folder>/back-<percent>.argb, and <folder>/lettering, the gothic face the title is lettered
// in. The program is built with them (art/picture_images.h). Run at build time on Qt's
// offscreen platform.
//
//   render_pictures <folder> <percent>...

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "art/board_fonts.h"
#include "art/picture_images.h"

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    const QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_pictures <folder> <percent>...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "render_pictures: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        bool isNumber = false;
        const int percent = QString::fromLatin1(argv[i]).toInt(&isNumber);
        if (!isNumber || percent < 100) {
            std::fprintf(stderr, "render_pictures: %s is no pixel ratio in percent\n", argv[i]);
            return 2;
        }
        const qreal ratio = percent / 100.0;
        const QImage title = zoruka::RenderPicture(zoruka::Picture::Title, ratio);
        const QImage back = zoruka::RenderCard(0, ratio);
        if (!Write(folder + QLatin1Char('/') +
                       zoruka::MadePictureName(zoruka::Picture::Title, 0, percent),
                   zoruka::KeptPixels(title)) ||
            !Write(folder + QLatin1Char('/') +
                       zoruka::MadePictureName(zoruka::Picture::Card, 0, percent),
                   zoruka::KeptPixels(back))) {
            return 1;
        }
    }
    return Write(folder + QLatin1Char('/') + zoruka::MadeLetteringName(),
                 zoruka::GothicFamily().toUtf8())
               ? 0
               : 1;
}
