#include "art/card_art.h"

#include <QImage>
#include <system_error>
#include <utility>

#include "art/picture_images.h"

namespace zoruka {
namespace {

// The picture made at build time when there is one, else the one drawn ahead, else drawn now.
template <typename Draw>
QPixmap MadeDrawnOrAhead(Picture shows, int code, qreal ratio, std::future<QImage>& ahead,
                         Draw&& draw) {
    QImage made = MadePicture(shows, code, ratio);
    if (!made.isNull()) {
        // Handed over, the pixmap keeps the pixels where they lie in the program.
        return QPixmap::fromImage(std::move(made));
    }
    return QPixmap::fromImage(ahead.valid() ? ahead.get() : draw());
}

// Only a picture that was not made at build time is drawn ahead.
bool IsMade(Picture shows, int code, qreal ratio) {
    return !MadePicture(shows, code, ratio).isNull();
}

// Starts drawing on a thread of its own; when no thread can be had, the picture is drawn
// when it is first shown.
template <typename Draw>
void StartAhead(std::future<QImage>& ahead, Draw&& draw) {
    try {
        ahead = std::async(std::launch::async, std::forward<Draw>(draw));
    } catch (const std::system_error&) {
        ahead = {};
    }
}

// Any code outside the 54 cards shows the back.
int CodeOrBack(int code) {
    return code >= 0 && code < CardCount ? code : 0;
}

constexpr int IconSides[] = {16, 32, 48, 64, 128};

std::size_t PictureIndex(Picture picture) {
    return static_cast<std::size_t>(picture);
}

}  // namespace

CardArt::CardArt(qreal devicePixelRatio) : ratio_(devicePixelRatio) {}

CardArt::~CardArt() = default;

// Each picture is drawn the first time it is shown: the title screen needs only the back and
// the title, and start-up stays quick.
const QPixmap& CardArt::Card(int code) const {
    const auto shown = static_cast<std::size_t>(CodeOrBack(code));
    QPixmap& card = cards_[shown];
    if (card.isNull()) {
        card =
            MadeDrawnOrAhead(Picture::Card, static_cast<int>(shown), ratio_, cardsAhead_[shown],
                             [this, shown] { return RenderCard(static_cast<int>(shown), ratio_); });
    }
    return card;
}

const QPixmap& CardArt::PictureFor(Picture picture) const {
    const std::size_t index = PictureIndex(picture);
    QPixmap& drawn = pictures_[index];
    if (drawn.isNull() && picture != Picture::Card && picture != Picture::None) {
        drawn = MadeDrawnOrAhead(picture, 0, ratio_, picturesAhead_[index],
                                 [this, picture] { return RenderPicture(picture, ratio_); });
    }
    return drawn;
}

void CardArt::DrawAhead(const Control& control) {
    if (control.Shows == Picture::Card) {
        const int code = CodeOrBack(control.Card);
        const auto shown = static_cast<std::size_t>(code);
        if (cards_[shown].isNull() && !cardsAhead_[shown].valid() &&
            !IsMade(Picture::Card, code, ratio_)) {
            StartAhead(cardsAhead_[shown],
                       [code, ratio = ratio_] { return RenderCard(code, ratio); });
        }
    } else if (control.Shows != Picture::None) {
        const std::size_t index = PictureIndex(control.Shows);
        if (pictures_[index].isNull() && !picturesAhead_[index].valid() &&
            !IsMade(control.Shows, 0, ratio_)) {
            StartAhead(picturesAhead_[index], [picture = control.Shows, ratio = ratio_] {
                return RenderPicture(picture, ratio);
            });
        }
    }
}

const QIcon& CardArt::ProgramIcon() const {
    // The window manager picks a size; each is drawn for its own pixels, not scaled.
    if (icon_.isNull()) {
        for (int side : IconSides) {
            icon_.addPixmap(QPixmap::fromImage(RenderProgramIcon(side)));
        }
    }
    return icon_;
}

const QPixmap& CardArt::ImageOf(const Control& control) const {
    return control.Shows == Picture::Card ? Card(control.Card) : PictureFor(control.Shows);
}

}  // namespace zoruka
