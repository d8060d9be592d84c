/*
 * Draws the suit symbols as outlines in a unit square, y running downwards, and maps the chosen
 * one into the caller's box. Width and height scale separately, so a box that is not square
 * stretches the symbol. The colour is looked up apart from the shape.
 */
#include "art/suit_symbols.h"

#include <QTransform>

namespace zoruka {
namespace {

constexpr QColor RedSuit(196, 18, 40);
constexpr QColor BlackSuit(22, 22, 30);

// Each symbol is drawn in a unit square and scaled to its box.
QPainterPath UnitHeart() {
    QPainterPath p;
    // Starts at the notch, runs down the left to the tip and back up the right with mirrored
    // control points: 0.44 pairs with 0.56.
    p.moveTo(0.5, 0.24);
    p.cubicTo(0.44, 0.02, 0.0, 0.0, 0.0, 0.32);
    p.cubicTo(0.0, 0.58, 0.3, 0.74, 0.5, 1.0);
    p.cubicTo(0.7, 0.74, 1.0, 0.58, 1.0, 0.32);
    p.cubicTo(1.0, 0.0, 0.56, 0.02, 0.5, 0.24);
    p.closeSubpath();
    return p;
}

QPainterPath UnitSpade() {
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.cubicTo(0.62, 0.2, 1.0, 0.36, 1.0, 0.6);
    p.cubicTo(1.0, 0.82, 0.7, 0.9, 0.54, 0.7);
    p.quadTo(0.58, 0.92, 0.76, 1.0);
    p.lineTo(0.24, 1.0);
    p.quadTo(0.42, 0.92, 0.46, 0.7);
    p.cubicTo(0.3, 0.9, 0.0, 0.82, 0.0, 0.6);
    p.cubicTo(0.0, 0.36, 0.38, 0.2, 0.5, 0.0);
    p.closeSubpath();
    return p;
}

QPainterPath UnitDiamond() {
    QPainterPath p;
    // Spans only 0.1 to 0.9 across, so a box 100 wide holds a diamond 80 wide.
    p.moveTo(0.5, 0.0);
    p.quadTo(0.66, 0.3, 0.9, 0.5);
    p.quadTo(0.66, 0.7, 0.5, 1.0);
    p.quadTo(0.34, 0.7, 0.1, 0.5);
    p.quadTo(0.34, 0.3, 0.5, 0.0);
    p.closeSubpath();
    return p;
}

QPainterPath UnitClub() {
    // United rather than overlaid, so that no overlap can cancel out under any fill rule.
    const auto circle = [](double x, double y, double r) {
        QPainterPath c;
        c.addEllipse(QPointF(x, y), r, r);
        return c;
    };
    constexpr double r = 0.235;
    QPainterPath stem;
    stem.moveTo(0.46, 0.5);
    stem.quadTo(0.44, 0.9, 0.24, 1.0);
    stem.lineTo(0.76, 1.0);
    stem.quadTo(0.56, 0.9, 0.54, 0.5);
    stem.closeSubpath();
    // The two side circles stop 0.04 short of each other; the small middle circle and the stem
    // close that gap.
    return circle(0.5, 0.245, r)
        .united(circle(0.245, 0.6, r))
        .united(circle(0.755, 0.6, r))
        .united(circle(0.5, 0.5, 0.14))
        .united(stem);
}

}  // namespace

QPainterPath SuitPath(int suit, const QRectF& box) {
    static const QPainterPath units[] = {UnitSpade(), UnitHeart(), UnitDiamond(), UnitClub()};
    // The mask keeps the index in 0 to 3.
    const QPainterPath& unit = units[suit & 3];
    QTransform toBox;
    toBox.translate(box.left(), box.top());
    toBox.scale(box.width(), box.height());
    return toBox.map(unit);
}

QColor SuitColour(int suit) {
    return suit == 1 || suit == 2 ? RedSuit : BlackSuit;
}

}  // namespace zoruka
