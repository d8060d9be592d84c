#pragma once
// Drawing of the 54 card pictures: the back, the 52 faces and the joker.

#include <QPainter>

namespace zoruka {

// Draws card code 0 (the back), 1..52 or 53 (the joker) filling 0,0 .. 71,96 of the painter.
void DrawCard(QPainter& painter, int code);

}  // namespace zoruka
