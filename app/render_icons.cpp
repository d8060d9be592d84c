// Draws the program icon with the game's own icon code into PNG files for the desktop's icon
// theme, one for each size given: <folder>/<size>x<size>/zoruka.png. Run at build time on
// Qt's offscreen platform.
//
//   render_icons <folder> <size>...

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "art/picture_images.h"

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_icons <folder> <size>...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool isNumber = false;
        const int side = QString::fromLatin1(argv[i]).toInt(&isNumber);
        if (!isNumber || side < 1) {
            std::fprintf(stderr, "render_icons: %s is no icon size\n", argv[i]);
            return 2;
        }
        const QImage icon = zoruka::RenderProgramIcon(side);
        const QString sizeFolder = QStringLiteral("%1/%2x%2").arg(folder).arg(side);
        const QString path = sizeFolder + QStringLiteral("/zoruka.png");
        if (!QDir().mkpath(sizeFolder) || !icon.save(path, "PNG")) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
