/*
 * Draws the figures of the court cards and the joker as vector shapes on the caller's painter.
 * DrawCourtHalf paints the upper half of a king, queen or jack, and the caller turns the painter
 * to get the lower one; DrawJester paints a whole figure at once. Both work from back to front,
 * later shapes covering parts of earlier ones, so the order of the calls is part of the picture.
 * The helpers change pen and brush without putting them back; the two entry points save and
 * restore the painter around them.
 */
#include "art/court_figures.h"

#include <QPainterPath>

#include "art/suit_symbols.h"

namespace zoruka {
namespace {

// The red of the jewels, the flower and the motley is not in this list: it comes from
// SuitColour(1), so it changes along with the suit marks.
constexpr QColor Skin(246, 212, 168);
constexpr QColor Gold(236, 190, 36);
constexpr QColor GoldEdge(150, 105, 10);
constexpr QColor BlueRobe(34, 66, 160);
constexpr QColor Ink(30, 24, 20);
constexpr QColor Lips(200, 40, 50);
constexpr QColor White(255, 255, 255);
constexpr QColor Steel(170, 176, 190);
constexpr QColor Leaf(40, 140, 60);

// The robe takes the suit's colour; its lining the other colour of the deck.
QColor RobeColour(int suit) {
    // Compares colours, not suit numbers, so every suit that shares suit 0's colour gets the same
    // darkened blue robe.
    return SuitColour(suit) == SuitColour(0) ? BlueRobe.darker(140) : SuitColour(suit);
}
QColor LiningColour(int suit) {
    // The same test as in RobeColour, which keeps the pair in contrast: the dark blue robe gets
    // SuitColour(1), the others get BlueRobe.
    return SuitColour(suit) == SuitColour(0) ? SuitColour(1) : BlueRobe;
}

// Leaves its pen and brush on the painter, so code that draws directly after a call has to set its
// own.
void Fill(QPainter& p, const QPainterPath& path, QColor fill, QColor edge, double width = 0.6) {
    p.setPen(QPen(edge, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath Ellipse(QPointF centre, double rx, double ry) {
    QPainterPath e;
    e.addEllipse(centre, rx, ry);
    return e;
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    // addPolygon leaves the outline open; closing it gives the last edge its pen stroke too.
    path.closeSubpath();
    return path;
}

// Shoulders and robe, from the neck down to the bottom edge of the half.
void DrawRobe(QPainter& p, int suit, double w, double h, double neckY) {
    // The same 0.45 of the width as the heads use, so robe and head line up. It lies left of the
    // middle to leave room for what the figure holds at the right.
    const double cx = w * 0.45;
    QPainterPath robe;
    // The robe runs one unit past the half's height, which puts its bottom outline beyond the clip
    // DrawCourt sets, so no robe edge is drawn where the two halves meet.
    robe.moveTo(1.5, h + 1);
    robe.cubicTo(2.5, neckY + 5, cx - 10, neckY, cx, neckY);
    robe.cubicTo(cx + 10, neckY, w - 2.5, neckY + 5, w - 1.5, h + 1);
    robe.closeSubpath();
    Fill(p, robe, RobeColour(suit), Ink);

    // The lining shows as a panel down the front, edged in gold.
    QPainterPath panel;
    panel.moveTo(cx - 6, neckY + 1.5);
    panel.lineTo(cx + 6, neckY + 1.5);
    panel.lineTo(cx + 9, h + 1);
    panel.lineTo(cx - 9, h + 1);
    panel.closeSubpath();
    Fill(p, panel, LiningColour(suit), GoldEdge, 0.9);
    p.setPen(QPen(Gold, 1.3));
    p.drawLine(QPointF(cx, neckY + 3), QPointF(cx, h + 1));
    p.setPen(Qt::NoPen);
    p.setBrush(Gold);
    // Beads are 4.5 apart as long as the centre is above the bottom edge. With the king's neckY of
    // 25.5 and h of 38.5 they fall at 31.5 and 36; the next, at 40.5, ends the loop.
    for (int i = 0; neckY + 6 + i * 4.5 < h; ++i) {
        p.drawEllipse(QPointF(cx, neckY + 6 + i * 4.5), 0.9, 0.9);
    }
}

void DrawFace(QPainter& p, QPointF c, bool lips) {
    Fill(p, Ellipse(c, 5.2, 6.4), Skin, Ink, 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(c.x() - 2.0, c.y() - 0.6), 0.65, 0.75);
    p.drawEllipse(QPointF(c.x() + 2.0, c.y() - 0.6), 0.65, 0.75);
    p.setPen(QPen(Ink, 0.4));
    p.drawLine(QPointF(c.x(), c.y() - 0.2), QPointF(c.x() - 0.6, c.y() + 1.8));
    if (lips) {
        p.setPen(QPen(Lips, 0.9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - 1.1, c.y() + 3.4), QPointF(c.x() + 1.1, c.y() + 3.4));
    }
}

// A crown: a gold band with points, each point topped by a jewel.
void DrawCrown(QPainter& p, QPointF base, double width, double height, int points, QColor jewel) {
    const double left = base.x() - width / 2;
    // Half the distance between two points, so tips fall on odd multiples and the dips between
    // them on even ones. For width 12.5 and 3 points a step is about 2.08, with tips near 2.08,
    // 6.25 and 10.42 from the left, and the last dip lands on the right edge.
    const double step = width / (points * 2);
    QPainterPath crown;
    crown.moveTo(left, base.y());
    crown.lineTo(left, base.y() - height * 0.45);
    for (int i = 0; i < points; ++i) {
        crown.lineTo(left + step * (2 * i + 1), base.y() - height);
        crown.lineTo(left + step * (2 * i + 2), base.y() - height * 0.45);
    }
    crown.lineTo(left + width, base.y());
    crown.closeSubpath();
    Fill(p, crown, Gold, GoldEdge);
    p.setPen(QPen(GoldEdge, 0.5));
    p.setBrush(Gold);
    p.drawRect(QRectF(left, base.y() - 1.6, width, 2.2));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < points; ++i) {
        const double x = left + step * (2 * i + 1);
        p.setBrush(jewel);
        p.drawEllipse(QPointF(x, base.y() - height - 0.6), 1.0, 1.0);
    }
    p.setBrush(jewel);
    p.drawEllipse(QPointF(base.x(), base.y() - 0.5), 1.1, 0.8);
}

void DrawKing(QPainter& p, int suit, double w, double h) {
    // Heights in the three figures are fixed units, while the right-hand items are placed from w.
    // Another size moves those items and lengthens the robe but does not scale the figure.
    const QPointF head(w * 0.45, 17.5);
    // The sword, held upright behind the right shoulder.
    p.setPen(QPen(Ink, 0.5));
    p.setBrush(Steel);
    // Painted before the robe, which then covers most of the grip and part of the guard.
    p.drawPath(Polygon({{w - 8.2, 4}, {w - 6.8, 2}, {w - 5.4, 4}, {w - 5.4, 30}, {w - 8.2, 30}}));
    p.setBrush(Gold);
    p.drawRect(QRectF(w - 11, 29, 8.4, 1.8));
    p.drawRect(QRectF(w - 7.6, 30.8, 1.6, 5));

    DrawRobe(p, suit, w, h, 25.5);
    // Ermine collar.
    QPainterPath collar;
    collar.moveTo(head.x() - 11, 28.5);
    collar.quadTo(head.x(), 22.5, head.x() + 11, 28.5);
    collar.quadTo(head.x(), 26.5, head.x() - 11, 28.5);
    Fill(p, collar, White, Ink, 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    for (int i = -2; i <= 2; ++i) {
        const double x = i * 3.5;
        p.drawEllipse(QPointF(head.x() + x, 26.4 - (x * x) / 60.0), 0.5, 0.5);
    }

    // Hair at the sides, the face, then moustache and a full beard.
    Fill(p, Ellipse(QPointF(head.x(), head.y() + 0.5), 6.8, 6.6), QColor(120, 72, 32), Ink, 0.5);
    // No lips here: the beard would cover them, so the king's mouth is drawn after the beard.
    DrawFace(p, head, false);
    QPainterPath beard;
    // The upper edge meets the middle at 2.6 below the head's centre, under the nose, which ends
    // at 1.8; the lower edge falls to about 7.4, past the chin at 6.4.
    beard.moveTo(head.x() - 5.2, head.y() + 1.2);
    beard.cubicTo(head.x() - 5.0, head.y() + 9.5, head.x() + 5.0, head.y() + 9.5, head.x() + 5.2,
                  head.y() + 1.2);
    beard.quadTo(head.x() + 2.5, head.y() + 4.0, head.x(), head.y() + 2.6);
    beard.quadTo(head.x() - 2.5, head.y() + 4.0, head.x() - 5.2, head.y() + 1.2);
    Fill(p, beard, QColor(120, 72, 32), Ink, 0.5);
    p.setPen(QPen(Lips, 0.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(head.x() - 0.9, head.y() + 4.3), QPointF(head.x() + 0.9, head.y() + 4.3));

    // Comes last so that the band covers the top of the hair and forehead.
    DrawCrown(p, QPointF(head.x(), head.y() - 5.0), 12.5, 8.0, 3, SuitColour(1));
}

void DrawQueen(QPainter& p, int suit, double w, double h) {
    const QPointF head(w * 0.45, 18.0);
    // Long hair falls behind the face to the shoulders.
    QPainterPath hair;
    hair.moveTo(head.x() - 6.5, head.y() - 2);
    hair.cubicTo(head.x() - 9, head.y() + 6, head.x() - 7.5, head.y() + 9, head.x() - 9.5,
                 head.y() + 11);
    hair.lineTo(head.x() + 9.5, head.y() + 11);
    hair.cubicTo(head.x() + 7.5, head.y() + 9, head.x() + 9, head.y() + 6, head.x() + 6.5,
                 head.y() - 2);
    hair.quadTo(head.x(), head.y() - 10, head.x() - 6.5, head.y() - 2);
    Fill(p, hair, QColor(226, 160, 40), Ink, 0.5);

    // Has to follow the hair, so that the robe covers the ends lying on the shoulders.
    DrawRobe(p, suit, w, h, 27.0);
    // A pearl necklace over a white bodice edge.
    QPainterPath neckline;
    neckline.moveTo(head.x() - 8, 28.8);
    neckline.quadTo(head.x(), 33.5, head.x() + 8, 28.8);
    neckline.quadTo(head.x(), 27.5, head.x() - 8, 28.8);
    Fill(p, neckline, Skin, Ink, 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    // Six pearls, at x from -5 to 5. The 25 is 5 squared, so the outer two stay at 29.8 and the
    // inner two, at x of -1 and 1, hang lowest at about 31.5.
    for (int x = -5; x <= 5; x += 2) {
        p.drawEllipse(QPointF(head.x() + x, 29.8 + (25 - x * x) / 14.0), 0.75, 0.75);
    }

    DrawFace(p, head, true);
    DrawCrown(p, QPointF(head.x(), head.y() - 5.4), 10.5, 5.5, 5, SuitColour(1));

    // A flower held up at the right.
    p.setPen(QPen(Leaf, 1.0));
    p.drawLine(QPointF(w - 7, 33), QPointF(w - 7, 10));
    QPainterPath leaf;
    leaf.moveTo(w - 7, 20);
    leaf.quadTo(w - 2, 17, w - 3, 14);
    leaf.quadTo(w - 7, 15, w - 7, 20);
    Fill(p, leaf, Leaf, Leaf.darker(140), 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(SuitColour(1));
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(w - 7, 8.5);
        p.rotate(i * 72.0);
        // The ellipse sits 2.2 above the origin with a vertical radius of 2.2, so each petal just
        // reaches the flower's centre, and five turns of 72 degrees complete the ring.
        p.drawEllipse(QPointF(0, -2.2), 1.6, 2.2);
        p.restore();
    }
    p.setBrush(Gold);
    p.drawEllipse(QPointF(w - 7, 8.5), 1.3, 1.3);
    // The hand that holds it.
    Fill(p, Ellipse(QPointF(w - 7, 31), 2.2, 1.8), Skin, Ink, 0.4);
}

void DrawJack(QPainter& p, int suit, double w, double h) {
    const QPointF head(w * 0.45, 18.5);
    // A halberd at the right.
    p.setPen(QPen(QColor(120, 80, 40), 1.3));
    // The shaft goes down to 36 but is painted before the robe, which hides its lower end; the
    // blade and spike come after it and lie over it.
    p.drawLine(QPointF(w - 6.5, 36), QPointF(w - 6.5, 4));
    p.setPen(QPen(Ink, 0.5));
    p.setBrush(Steel);
    QPainterPath blade;
    blade.moveTo(w - 6.5, 1.5);
    blade.lineTo(w - 5.2, 6);
    blade.quadTo(w - 1.5, 7, w - 1.8, 12);
    blade.quadTo(w - 4.0, 10.5, w - 6.5, 11.5);
    blade.closeSubpath();
    p.drawPath(blade);
    p.drawPath(Polygon({{w - 6.5, 7}, {w - 10, 8.5}, {w - 6.5, 10}}));

    DrawRobe(p, suit, w, h, 27.5);
    // A white collar.
    p.setPen(QPen(Ink, 0.4));
    p.setBrush(White);
    p.drawPath(Polygon({{head.x() - 6, 27.6},
                        {head.x(), 31.5},
                        {head.x() + 6, 27.6},
                        {head.x() + 3, 26.2},
                        {head.x() - 3, 26.2}}));

    // Short hair curling below the cap.
    Fill(p, Ellipse(QPointF(head.x(), head.y() + 1.5), 6.6, 5.8), QColor(150, 90, 30), Ink, 0.5);
    DrawFace(p, head, true);

    // His coronet is a low gold band set on a cap of the robe's colour, with a feather.
    QPainterPath cap;
    cap.moveTo(head.x() - 7, head.y() - 4);
    cap.cubicTo(head.x() - 7, head.y() - 12, head.x() + 7, head.y() - 12, head.x() + 7,
                head.y() - 4);
    cap.closeSubpath();
    Fill(p, cap, RobeColour(suit), Ink, 0.5);
    QPainterPath feather;
    feather.moveTo(head.x() + 3, head.y() - 8);
    // With w of 44 the head is at x 19.8, so the feather's tip ends at 33.8, just short of the
    // halberd's spike at 34.
    feather.cubicTo(head.x() + 7, head.y() - 15, head.x() + 12, head.y() - 15, head.x() + 14,
                    head.y() - 13);
    feather.cubicTo(head.x() + 10, head.y() - 12, head.x() + 7, head.y() - 10, head.x() + 3,
                    head.y() - 8);
    Fill(p, feather, LiningColour(suit), Ink, 0.4);
    // The band reaches from 4.8 to 2.6 above the head's centre and so hides the cap's straight
    // lower edge at 4.
    DrawCrown(p, QPointF(head.x(), head.y() - 3.2), 14.5, 3.2, 4, SuitColour(1));
}

// The jester, in the 47 x 80 units DrawJester scales to its box.

// Harlequin body in red and blue diamonds.
void DrawMotley(QPainter& p) {
    QPainterPath body;
    body.moveTo(8, 78);
    body.cubicTo(8, 50, 14, 42, 23.5, 42);
    body.cubicTo(33, 42, 39, 50, 39, 78);
    body.closeSubpath();
    Fill(p, body, BlueRobe, Ink);
    p.save();
    // Diamonds are laid out past the body's sides and bottom and cut to its shape here; the
    // restore after the loops lifts the clip again.
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(SuitColour(1));
    for (int row = 0; row < 6; ++row) {
        for (int col = -1; col < 5; ++col) {
            // Odd rows shift by 6, half the spacing of 12, so their diamonds stand between those
            // of the row above. Rows are 7 apart, the height of one diamond, so each row starts
            // where the last one ends.
            const double cx = 6 + col * 12 + (row % 2) * 6;
            const double cy = 46 + row * 7;
            p.drawPath(Polygon({{cx, cy - 3.5}, {cx + 3, cy}, {cx, cy + 3.5}, {cx - 3, cy}}));
        }
    }
    p.restore();
    // Buttons down the front.
    p.setBrush(Gold);
    p.setPen(QPen(GoldEdge, 0.4));
    // Four buttons, at 50, 57, 64 and 71.
    for (int y = 50; y < 76; y += 7) {
        p.drawEllipse(QPointF(23.5, y), 1.3, 1.3);
    }
}

// A ruff of alternating white and gold points.
void DrawRuff(QPainter& p) {
    QPainterPath ruff;
    constexpr int points = 12;
    // Gives 25 corners from x 10 to 37, 1.125 apart, with the even ones 5.5 lower on the card than
    // the odd ones would be. The squared term adds nothing in the middle and 1.5 at either end, so
    // the row droops at the sides.
    for (int i = 0; i <= points * 2; ++i) {
        const double t = static_cast<double>(i) / (points * 2);
        const double x = 10 + t * 27;
        const double y = 41 + (i % 2 == 0 ? 4.5 : -1.0) + 6 * (t - 0.5) * (t - 0.5);
        if (i == 0) {
            ruff.moveTo(x, y);
        } else {
            ruff.lineTo(x, y);
        }
    }
    ruff.quadTo(23.5, 36, 10, 45.5);
    Fill(p, ruff, White, Ink, 0.5);
}

// Face with a broad grin and red cheeks.
void DrawJesterFace(QPainter& p, QPointF head) {
    Fill(p, Ellipse(head, 7.5, 8.5), Skin, Ink, 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 140, 140));
    p.drawEllipse(QPointF(head.x() - 4.3, head.y() + 2.5), 1.6, 1.2);
    p.drawEllipse(QPointF(head.x() + 4.3, head.y() + 2.5), 1.6, 1.2);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(head.x() - 2.7, head.y() - 1.5), 0.9, 1.1);
    p.drawEllipse(QPointF(head.x() + 2.7, head.y() - 1.5), 0.9, 1.1);
    p.setBrush(SuitColour(1));
    p.drawEllipse(QPointF(head.x(), head.y() + 1.2), 1.4, 1.2);
    p.setPen(QPen(Ink, 0.8, Qt::SolidLine, Qt::RoundCap));
    // drawPath fills even an open curve, so without this the grin would be filled with the nose's
    // colour.
    p.setBrush(Qt::NoBrush);
    QPainterPath grin;
    grin.moveTo(head.x() - 4, head.y() + 3.8);
    grin.quadTo(head.x(), head.y() + 7.8, head.x() + 4, head.y() + 3.8);
    p.drawPath(grin);
}

// The cap with three floppy points, each with a bell.
void DrawFoolsCap(QPainter& p) {
    const QColor parts[] = {SuitColour(1), Gold, BlueRobe};
    // parts, tips and roots are read with the same index, so an entry added to one needs its match
    // in the others and in the loop's count.
    const QPointF tips[] = {{3, 17}, {23.5, 3}, {44, 17}};
    const QPointF roots[][2] = {
        {{15.5, 24}, {20, 18}}, {{19, 20}, {28, 20}}, {{27, 18}, {31.5, 24}}};
    for (int i = 0; i < 3; ++i) {
        QPainterPath point;
        point.moveTo(roots[i][0]);
        // Both sides bend halfway between root and tip, this one 4 below the tip and the returning
        // one 8 below, which makes the point taper. The first point bends at (9.25, 21) going out
        // and at (11.5, 25) coming back.
        point.quadTo(QPointF((roots[i][0].x() + tips[i].x()) / 2, tips[i].y() + 4), tips[i]);
        point.quadTo(QPointF((roots[i][1].x() + tips[i].x()) / 2, tips[i].y() + 8), roots[i][1]);
        point.closeSubpath();
        Fill(p, point, parts[i], Ink, 0.5);
    }
    QPainterPath band;
    band.moveTo(15, 25);
    band.quadTo(23.5, 18, 32, 25);
    band.quadTo(23.5, 21, 15, 25);
    Fill(p, band, Gold, GoldEdge, 0.5);
    // Bells follow all three points so that they cover the tips.
    for (const QPointF& tip : tips) {
        Fill(p, Ellipse(tip, 2.0, 2.0), Gold, GoldEdge, 0.5);
    }
}

}  // namespace

// Expects the painter's origin at the half's top left corner and does not clip to size; DrawCourt
// sets both up before the call.
void DrawCourtHalf(QPainter& painter, int rank, int suit, QSizeF size) {
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only 13 and 12 are tested, so any other rank draws the jack.
    if (rank == 13) {
        DrawKing(painter, suit, w, h);
    } else if (rank == 12) {
        DrawQueen(painter, suit, w, h);
    } else {
        DrawJack(painter, suit, w, h);
    }
    // The suit in the corner of each half.
    painter.setPen(Qt::NoPen);
    painter.setBrush(SuitColour(suit));
    painter.drawPath(SuitPath(suit, QRectF(2.0, 2.0, 6.0, 6.5)));
    painter.restore();
}

void DrawJester(QPainter& painter, const QRectF& box) {
    QPainter& p = painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // Width and height scale separately, so a box that is not 47 to 80 stretches the figure.
    // DrawJoker passes exactly 47 x 80, a scale of 1.
    p.scale(box.width() / 47.0, box.height() / 80.0);
    // The ruff has to cover the top of the body, and the cap the top of the face.
    DrawMotley(p);
    DrawRuff(p);
    DrawJesterFace(p, QPointF(23.5, 30));
    DrawFoolsCap(p);
    p.restore();
}

}  // namespace zoruka
