#pragma once
// Every picture of the board, drawn into pixmaps at the screen's device pixel ratio the first
// time it is asked for and kept: the 54 cards, the title, the marks, the signal, the result
// words and the program icon. The pictures made at build time (art/picture_images.h) are
// copied rather than drawn; what else a board about to be painted shows may be drawn ahead,
// on other threads, while the window is still being made.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <array>
#include <future>

#include "scene/board_scene.h"

namespace zoruka {

// The back, the 52 faces and the joker.
inline constexpr int CardCount = 54;

class CardArt {
  public:
    explicit CardArt(qreal devicePixelRatio);
    // Waits for any picture still being drawn ahead.
    ~CardArt();
    CardArt(const CardArt&) = delete;
    CardArt& operator=(const CardArt&) = delete;

    qreal Ratio() const { return ratio_; }

    // Card code 0 (the back) to 53 (the joker); any other code shows the back.
    const QPixmap& Card(int code) const;
    // Any picture but Picture::Card and Picture::None.
    const QPixmap& PictureFor(Picture picture) const;
    // What a scene control shows: its card or its picture.
    const QPixmap& ImageOf(const Control& control) const;

    // Starts drawing what the control shows on a thread of its own, unless it is drawn or
    // being drawn already; its first use waits for it.
    void DrawAhead(const Control& control);

    const QIcon& ProgramIcon() const;

  private:
    qreal ratio_;
    mutable std::array<QPixmap, CardCount> cards_;
    mutable std::array<QPixmap, static_cast<std::size_t>(Picture::Draw) + 1> pictures_;
    mutable std::array<std::future<QImage>, CardCount> cardsAhead_;
    mutable std::array<std::future<QImage>, static_cast<std::size_t>(Picture::Draw) + 1>
        picturesAhead_;
    mutable QIcon icon_;
};

}  // namespace zoruka
