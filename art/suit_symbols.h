#pragma once
// The four suit symbols as painter paths, shared by the card faces, court figures and icon.

#include <QColor>
#include <QPainterPath>
#include <QRectF>

namespace zoruka {

// Suit 0 spades, 1 hearts, 2 diamonds, 3 clubs, filling the box.
QPainterPath SuitPath(int suit, const QRectF& box);

// Hearts and diamonds are red, spades and clubs black.
QColor SuitColour(int suit);

}  // namespace zoruka
