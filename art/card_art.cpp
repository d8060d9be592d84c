#include "art/card_art.h"

#include <QPainter>
#include <cmath>

#include "art/board_pictures.h"
#include "art/card_faces.h"

namespace zoruka {
namespace {

// A transparent pixmap of the logical size, with enough device pixels for the ratio.
template <typename Draw>
QPixmap Render(QSize logical, qreal ratio, Draw&& draw) {
    QPixmap pixmap(static_cast<int>(std::ceil(logical.width() * ratio)),
                   static_cast<int>(std::ceil(logical.height() * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter);
    return pixmap;
}

constexpr int IconSides[] = {16, 32, 48, 64, 128};

std::size_t PictureIndex(Picture picture) {
    return static_cast<std::size_t>(picture);
}

}  // namespace

CardArt::CardArt(qreal devicePixelRatio) : ratio_(devicePixelRatio) {}

// Each picture is drawn the first time it is shown: the title screen needs only the back and
// the title, and start-up stays quick.
const QPixmap& CardArt::Card(int code) const {
    const bool known = code >= 0 && code < static_cast<int>(cards_.size());
    const int shown = known ? code : 0;
    QPixmap& card = cards_[static_cast<std::size_t>(shown)];
    if (card.isNull()) {
        card = Render(PictureSize(Picture::Card), ratio_,
                      [shown](QPainter& p) { DrawCard(p, shown); });
    }
    return card;
}

const QPixmap& CardArt::PictureFor(Picture picture) const {
    QPixmap& drawn = pictures_[PictureIndex(picture)];
    if (drawn.isNull() && picture != Picture::Card && picture != Picture::None) {
        drawn = Render(PictureSize(picture), ratio_,
                       [picture](QPainter& p) { DrawPicture(p, picture); });
    }
    return drawn;
}

const QIcon& CardArt::ProgramIcon() const {
    // The window manager picks a size; each is drawn for its own pixels, not scaled.
    if (icon_.isNull()) {
        for (int side : IconSides) {
            icon_.addPixmap(
                Render(QSize(side, side), 1.0, [side](QPainter& p) { DrawProgramIcon(p, side); }));
        }
    }
    return icon_;
}

const QPixmap& CardArt::ImageOf(const Control& control) const {
    return control.Shows == Picture::Card ? Card(control.Card) : PictureFor(control.Shows);
}

}  // namespace zoruka
