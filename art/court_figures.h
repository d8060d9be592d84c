#pragma once
// The figures of the court cards and the joker, drawn with paths.

#include <QPainter>
#include <QRectF>
#include <QSizeF>

namespace zoruka {

// One half of a double-ended court card: the bust of the jack (11), queen (12) or king (13)
// of the suit, filling 0,0 .. size with the crown at the top.
void DrawCourtHalf(QPainter& painter, int rank, int suit, QSizeF size);

// The joker's jester in his cap and bells, filling the box.
void DrawJester(QPainter& painter, const QRectF& box);

}  // namespace zoruka
