#pragma once
// Drawing of the 54 card pictures: the back, the 52 faces and the joker.

#include <QPainter>

namespace zoruka {

// Draws card code 0 (the back), 1..52 or 53 (the joker) filling 0,0 .. 71,96 of the painter.
void DrawCard(QPainter& painter, int code);

// The plate a hand pile's count stands on: a dark rounded plate over the medallion of the back,
// wide enough for the digits, whose place on the card (0,0 .. 71,96) is given, so that one
// digit or two read as one number rather than standing about the medallion.
void DrawCountPlate(QPainter& painter, const QRectF& digits);

}  // namespace zoruka
