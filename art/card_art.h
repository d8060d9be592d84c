#pragma once
// Every picture of the board, drawn into pixmaps at the screen's device pixel ratio the first
// time it is asked for and kept: the 54 cards, the title, the marks, the signal, the result
// words and the program icon.

#include <QIcon>
#include <QPixmap>
#include <array>

#include "scene/board_scene.h"

namespace zoruka {

class CardArt {
  public:
    explicit CardArt(qreal devicePixelRatio);

    qreal Ratio() const { return ratio_; }

    // Card code 0 (the back) to 53 (the joker); any other code shows the back.
    const QPixmap& Card(int code) const;
    // Any picture but Picture::Card and Picture::None.
    const QPixmap& PictureFor(Picture picture) const;
    // What a scene control shows: its card or its picture.
    const QPixmap& ImageOf(const Control& control) const;

    const QIcon& ProgramIcon() const;

  private:
    qreal ratio_;
    mutable std::array<QPixmap, 54> cards_;
    mutable std::array<QPixmap, static_cast<std::size_t>(Picture::Draw) + 1> pictures_;
    mutable QIcon icon_;
};

}  // namespace zoruka
