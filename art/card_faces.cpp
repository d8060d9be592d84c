#include "art/card_faces.h"

#include <QPainterPath>
#include <array>
#include <vector>

#include "art/court_figures.h"
#include "art/lettering.h"
#include "art/suit_symbols.h"
#include "scene/board_scene.h"

namespace zoruka {
namespace {

constexpr double W = CardWidth;
constexpr double H = CardHeight;
constexpr double CornerRadius = 4.5;
constexpr QColor CardWhite(255, 255, 255);
constexpr QColor CardEdge(70, 70, 70);
constexpr QColor BackBlue(28, 58, 150);
constexpr QColor BackLattice(110, 140, 225);
constexpr QColor BackGold(232, 190, 40);
constexpr QColor CountPlate(12, 24, 70);
constexpr QColor CountPlateRim(240, 240, 255);

QRectF Medallion() {
    return {W / 2 - 14, H / 2 - 18, 28, 36};
}

const QRectF CardRect(0.5, 0.5, W - 1.0, H - 1.0);

// Pip centres as fractions of the pip field, per rank 2..10. Pips below the middle are
// drawn upside down, as on a printed card.
struct Pip {
    double X, Y;
};
constexpr double L = 0.0, M = 0.5, R = 1.0;
const std::array<std::vector<Pip>, 11> PipLayouts = {{
    {},
    {},
    {{M, 0}, {M, 1}},
    {{M, 0}, {M, 0.5}, {M, 1}},
    {{L, 0}, {R, 0}, {L, 1}, {R, 1}},
    {{L, 0}, {R, 0}, {M, 0.5}, {L, 1}, {R, 1}},
    {{L, 0}, {R, 0}, {L, 0.5}, {R, 0.5}, {L, 1}, {R, 1}},
    {{L, 0}, {R, 0}, {M, 0.25}, {L, 0.5}, {R, 0.5}, {L, 1}, {R, 1}},
    {{L, 0}, {R, 0}, {M, 0.25}, {L, 0.5}, {R, 0.5}, {M, 0.75}, {L, 1}, {R, 1}},
    {{L, 0},
     {R, 0},
     {L, 1.0 / 3},
     {R, 1.0 / 3},
     {M, 0.5},
     {L, 2.0 / 3},
     {R, 2.0 / 3},
     {L, 1},
     {R, 1}},
    {{L, 0},
     {R, 0},
     {M, 1.0 / 6},
     {L, 1.0 / 3},
     {R, 1.0 / 3},
     {L, 2.0 / 3},
     {R, 2.0 / 3},
     {M, 5.0 / 6},
     {L, 1},
     {R, 1}},
}};

// Where the pip centres may lie, and the size of one pip.
const QRectF PipField(22.0, 17.0, 27.0, 62.0);
constexpr double PipWidth = 12.0;
constexpr double PipHeight = 13.5;

QString RankText(int rank) {
    static const char* const rankNames[] = {"",  "A", "2", "3",  "4", "5", "6",
                                            "7", "8", "9", "10", "J", "Q", "K"};
    return QString::fromLatin1(rankNames[rank]);
}

// Outside its rounded corners a card is transparent, so that cards lying over each other
// show the one beneath there and the board everywhere else.
void DrawBlank(QPainter& p) {
    p.setPen(QPen(CardEdge, 1.0));
    p.setBrush(CardWhite);
    p.drawRoundedRect(CardRect, CornerRadius, CornerRadius);
}

// Turns the painter half a turn about the card's centre, for the lower index and pips.
void TurnAboutCentre(QPainter& p) {
    p.translate(W / 2, H / 2);
    p.rotate(180);
    p.translate(-W / 2, -H / 2);
}

// The rank in the corner, the same for all four suits: made once per rank.
const QPainterPath& IndexPath(int rank) {
    static const std::array<QPainterPath, 14> rankPaths = [] {
        std::array<QPainterPath, 14> paths;
        for (int r = 1; r <= 13; ++r) {
            const double width = r == 10 ? 12.0 : 9.0;
            paths[static_cast<std::size_t>(r)] =
                FittedText(RankText(r), SerifFace(), QRectF(7.5 - width / 2, 4, width, 11),
                           r == 10 ? 0.8 : 1.0);
        }
        return paths;
    }();
    return rankPaths[static_cast<std::size_t>(rank)];
}

void DrawIndex(QPainter& p, int rank, int suit) {
    const QColor colour = SuitColour(suit);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        if (corner == 1) {
            TurnAboutCentre(p);
        }
        p.drawPath(IndexPath(rank));
        p.drawPath(SuitPath(suit, QRectF(3.5, 17.5, 8, 8.5)));
        p.restore();
    }
}

void DrawPip(QPainter& p, int suit, QPointF centre, bool upsideDown) {
    p.save();
    p.translate(centre);
    if (upsideDown) {
        p.rotate(180);
    }
    p.drawPath(SuitPath(suit, QRectF(-PipWidth / 2, -PipHeight / 2, PipWidth, PipHeight)));
    p.restore();
}

void DrawPips(QPainter& p, int rank, int suit) {
    p.setPen(Qt::NoPen);
    p.setBrush(SuitColour(suit));
    for (const Pip& pip : PipLayouts[static_cast<std::size_t>(rank)]) {
        const QPointF centre(PipField.left() + pip.X * PipField.width(),
                             PipField.top() + pip.Y * PipField.height());
        DrawPip(p, suit, centre, pip.Y > 0.5);
    }
}

void DrawAce(QPainter& p, int suit) {
    // The ace of spades carries the large ornamented pip of a printed deck.
    const double size = suit == 0 ? 34.0 : 24.0;
    const QRectF box(W / 2 - size / 2, H / 2 - size * 0.55, size, size * 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(SuitColour(suit));
    p.drawPath(SuitPath(suit, box));
    if (suit == 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(CardWhite, 1.2));
        p.drawPath(SuitPath(suit, box.adjusted(7, 8, -7, -9)));
        p.setPen(QPen(SuitColour(suit), 0.8));
        p.drawEllipse(QRectF(W / 2 - 22, H / 2 - 24, 44, 48));
    }
}

void DrawCourt(QPainter& p, int rank, int suit) {
    const QRectF frame(13.5, 9.5, 44.0, 77.0);
    const QColor colour = SuitColour(suit);
    p.setPen(QPen(colour, 0.9));
    p.setBrush(QColor(255, 248, 225));
    p.drawRect(frame);
    // A double-ended figure: the upper half turned half a turn makes the lower.
    for (int half = 0; half < 2; ++half) {
        p.save();
        if (half == 1) {
            TurnAboutCentre(p);
        }
        p.setClipRect(QRectF(frame.left(), frame.top(), frame.width(), frame.height() / 2));
        p.translate(frame.left(), frame.top());
        DrawCourtHalf(p, rank, suit, QSizeF(frame.width(), frame.height() / 2));
        p.restore();
    }
    p.setPen(QPen(colour, 0.7));
    p.drawLine(QPointF(frame.left(), frame.center().y()),
               QPointF(frame.right(), frame.center().y()));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 0.9));
    p.drawRect(frame);
}

void DrawFace(QPainter& p, int code) {
    const int suit = (code - 1) / 13;
    const int rank = code - suit * 13;
    DrawBlank(p);
    DrawIndex(p, rank, suit);
    if (rank == 1) {
        DrawAce(p, suit);
    } else if (rank <= 10) {
        DrawPips(p, rank, suit);
    } else {
        DrawCourt(p, rank, suit);
    }
}

void DrawJoker(QPainter& p) {
    DrawBlank(p);
    p.setPen(Qt::NoPen);
    p.setBrush(SuitColour(1));
    const QString letters = QStringLiteral("JOKER");
    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        if (corner == 1) {
            TurnAboutCentre(p);
        }
        for (int i = 0; i < letters.size(); ++i) {
            p.drawPath(FittedText(letters.mid(i, 1), SansFace(), QRectF(3, 4 + i * 7.2, 6, 6.2)));
        }
        p.restore();
    }
    DrawJester(p, QRectF(12, 8, 47, 80));
}

void DrawBack(QPainter& p) {
    DrawBlank(p);
    const QRectF inner = CardRect.adjusted(4, 4, -4, -4);
    p.fillRect(inner, BackBlue);

    // A diagonal lattice through the card's centre, with a small diamond at each crossing,
    // gathered into two paths: one stroke and one fill draw it all.
    constexpr double step = 7.0;
    constexpr int lines = 16;
    const double down = W / 2 - H / 2;  // x - y of the line through the centre
    const double up = W / 2 + H / 2;    // x + y of the other one
    QPainterPath lattice;
    QPainterPath crossings;
    for (int i = -lines; i <= lines; ++i) {
        const double a = down + i * step;
        const double b = up + i * step;
        lattice.moveTo(a, 0);
        lattice.lineTo(a + H, H);
        lattice.moveTo(b, 0);
        lattice.lineTo(b - H, H);
        for (int j = -lines; j <= lines; ++j) {
            const QPointF c((a + up + j * step) / 2, (up + j * step - a) / 2);
            if (inner.adjusted(-2, -2, 2, 2).contains(c)) {
                crossings.addPolygon(QPolygonF{{c.x(), c.y() - 1.4},
                                               {c.x() + 1.4, c.y()},
                                               {c.x(), c.y() + 1.4},
                                               {c.x() - 1.4, c.y()}});
                crossings.closeSubpath();
            }
        }
    }
    p.save();
    p.setClipRect(inner);
    p.strokePath(lattice, QPen(BackLattice, 0.9));
    p.fillPath(crossings, BackLattice);
    p.restore();

    // The medallion in the middle.
    const QRectF medallion = Medallion();
    p.setPen(QPen(BackGold, 1.4));
    p.setBrush(BackBlue.darker(130));
    p.drawEllipse(medallion);
    p.setPen(Qt::NoPen);
    p.setBrush(BackGold);
    p.drawPath(SuitPath(2, medallion.adjusted(7, 9, -7, -9)));
    p.setPen(QPen(CardWhite, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner.adjusted(1.5, 1.5, -1.5, -1.5));
}

}  // namespace

void DrawCountPlate(QPainter& painter, const QRectF& digits) {
    const QRectF plate = digits.adjusted(-4, -3, 4, 3).united(Medallion().adjusted(-2, -2, 2, 2));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(CountPlateRim, 1.2));
    painter.setBrush(CountPlate);
    painter.drawRoundedRect(plate, 6, 6);
    painter.restore();
}

void DrawCard(QPainter& painter, int code) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (code >= 1 && code <= 52) {
        DrawFace(painter, code);
    } else if (code == 53) {
        DrawJoker(painter);
    } else {
        DrawBack(painter);
    }
    painter.restore();
}

}  // namespace zoruka
