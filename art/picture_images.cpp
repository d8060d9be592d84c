#include "art/picture_images.h"

#include <QFile>
#include <QPainter>
#include <QResource>
#include <cmath>

#include "art/board_fonts.h"
#include "art/board_pictures.h"
#include "art/card_faces.h"

namespace zoruka {
namespace {

template <typename Draw>
QImage Render(QSize logical, qreal ratio, Draw&& draw) {
    QImage image(static_cast<int>(std::ceil(logical.width() * ratio)),
                 static_cast<int>(std::ceil(logical.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// Where the resources of the pictures made at build time are found.
QString MadeResource(const QString& name) {
    return QStringLiteral(":/made-pictures/") + name;
}

// The ratio in whole percent, when it is one.
int WholePercent(qreal ratio) {
    const double percent = std::round(ratio * 100.0);
    return std::abs(ratio * 100.0 - percent) < 1e-6 ? static_cast<int>(percent) : 0;
}

// The title is lettered in the gothic face this machine has; one made with another face is no
// title of this machine's.
bool LetteredAsHere() {
    static const bool same = [] {
        QFile note(MadeResource(MadeLetteringName()));
        return note.open(QIODevice::ReadOnly) &&
               QString::fromUtf8(note.readAll()) == GothicFamily();
    }();
    return same;
}

}  // namespace

QImage RenderCard(int code, qreal ratio) {
    return Render(PictureSize(Picture::Card), ratio, [code](QPainter& p) { DrawCard(p, code); });
}

QImage RenderPicture(Picture picture, qreal ratio) {
    return Render(PictureSize(picture), ratio, [picture](QPainter& p) { DrawPicture(p, picture); });
}

QImage RenderProgramIcon(int side) {
    return Render(QSize(side, side), 1.0, [side](QPainter& p) { DrawProgramIcon(p, side); });
}

QString MadePictureName(Picture shows, int code, int ratioPercent) {
    QString picture;
    if (shows == Picture::Title) {
        picture = QStringLiteral("title");
    } else if (shows == Picture::Card && code == 0) {
        picture = QStringLiteral("back");
    } else {
        return {};
    }
    return QStringLiteral("%1-%2.argb").arg(picture).arg(ratioPercent);
}

QString MadeLetteringName() {
    return QStringLiteral("lettering");
}

QByteArray KeptPixels(const QImage& image) {
    // Rows of 32-bit pixels are never padded.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return {reinterpret_cast<const char*>(pixels.constBits()),
            static_cast<qsizetype>(pixels.sizeInBytes())};
}

QImage MadePicture(Picture shows, int code, qreal ratio) {
    const int percent = WholePercent(ratio);
    const QString name = MadePictureName(shows, code, percent);
    if (percent == 0 || name.isEmpty() || (shows == Picture::Title && !LetteredAsHere())) {
        return {};
    }
    const QResource made(MadeResource(name));
    const QSize logical = PictureSize(shows);
    const int width = static_cast<int>(std::ceil(logical.width() * ratio));
    const int height = static_cast<int>(std::ceil(logical.height() * ratio));
    // Kept uncompressed, the pixels are read where they lie in the program.
    if (!made.isValid() || made.compressionAlgorithm() != QResource::NoCompression ||
        made.size() != static_cast<qint64>(width) * height * 4) {
        return {};
    }
    QImage image(made.data(), width, height, width * 4, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace zoruka
