#pragma once
// Drawing of the board's pictures besides the cards: title, marks, signal, results, icon.

#include <QPainter>

#include "scene/board_scene.h"

namespace zoruka {

// The colour every board picture is drawn on.
inline constexpr QColor BoardGreenColour(BoardGreen.R, BoardGreen.G, BoardGreen.B);

// The size a picture is drawn at; cards are 71 x 96.
QSize PictureSize(Picture picture);

// Draws the picture filling 0,0 .. PictureSize(picture) of the painter. Not for cards.
void DrawPicture(QPainter& painter, Picture picture);

// The program icon drawn into a square of the given side.
void DrawProgramIcon(QPainter& painter, int side);

}  // namespace zoruka
