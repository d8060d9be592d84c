#include "art/board_pictures.h"

#include <QPainterPath>
#include <algorithm>
#include <limits>

#include "art/board_fonts.h"
#include "art/card_faces.h"
#include "art/lettering.h"
#include "art/suit_symbols.h"

namespace zoruka {
namespace {

constexpr QColor Yellow(255, 230, 0);
constexpr QColor YellowEdge(90, 60, 0);
constexpr QColor Shadow(0, 60, 0);
constexpr QColor Black(0, 0, 0);

const QString WinWord = QStringLiteral("WIN");
const QString LoseWord = QStringLiteral("LOSE");
const QString DrawWord = QStringLiteral("DRAW");

// Yellow with a dark rim and a drop shadow towards the lower right: the look of every
// marking on the board.
void DrawMarking(QPainter& p, const QPainterPath& shape, double shadow, double rim) {
    p.setPen(Qt::NoPen);
    p.setBrush(Shadow);
    p.drawPath(shape.translated(shadow, shadow));
    p.setPen(QPen(YellowEdge, rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Yellow);
    p.drawPath(shape);
}

void DrawTitle(QPainter& p) {
    QFont font(GothicFamily());
    font.setBold(true);
    font.setPixelSize(96);
    // The gothic face has thin strokes; a wide pen along the outline gives heavy poster
    // lettering: shadow, then rim, then the yellow letters themselves.
    const QPainterPath name = FittedText(QStringLiteral("ゾルカ"), font, QRectF(16, 12, 208, 74));
    constexpr double heavy = 5.0;
    constexpr double rim = 1.6;
    const auto pen = [](QColor colour, double width) {
        return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    };
    const QPainterPath shadow = name.translated(3.5, 3.5);
    p.fillPath(shadow, Shadow);
    p.strokePath(shadow, pen(Shadow, heavy));
    p.fillPath(name, YellowEdge);
    p.strokePath(name, pen(YellowEdge, heavy + 2 * rim));
    p.fillPath(name, Yellow);
    p.strokePath(name, pen(Yellow, heavy));

    // A row of the four suits under the name.
    const double size = 13.0;
    const double gap = 9.0;
    const double left = 120.0 - (4 * size + 3 * gap) / 2;
    for (int suit = 0; suit < 4; ++suit) {
        const QRectF box(left + suit * (size + gap), 95.0, size, size);
        DrawMarking(p, SuitPath(suit, box), 1.5, 0.8);
    }
}

void DrawFoul(QPainter& p) {
    QPainterPath cross;
    cross.moveTo(10, 10);
    cross.lineTo(38, 38);
    cross.moveTo(38, 10);
    cross.lineTo(10, 38);
    QPainterPathStroker stroker;
    stroker.setWidth(9.0);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    DrawMarking(p, stroker.createStroke(cross).simplified(), 2.0, 1.4);
}

// An arrow pointing right in the box, head at the box's right edge.
QPainterPath ArrowRight(const QRectF& box) {
    const double cy = box.center().y();
    const double shaft = box.height() * 0.34;
    const double headLength = box.width() * 0.5;
    const double headStart = box.right() - headLength;
    QPainterPath arrow;
    arrow.moveTo(box.left(), cy - shaft / 2);
    arrow.lineTo(headStart, cy - shaft / 2);
    arrow.lineTo(headStart, box.top());
    arrow.lineTo(box.right(), cy);
    arrow.lineTo(headStart, box.bottom());
    arrow.lineTo(headStart, cy + shaft / 2);
    arrow.lineTo(box.left(), cy + shaft / 2);
    arrow.closeSubpath();
    return arrow;
}

// Go-marks are 71 x 95 with the arrow in the half next to what it points at.
void DrawGoMark(QPainter& p, Picture picture) {
    constexpr double w = 71.0;
    constexpr double h = 95.0;
    const QPointF centre(w / 2, h / 2);
    double angle = 0.0;  // turn of an arrow pointing right
    QRectF box;          // the arrow's box before the turn, about the picture's centre
    switch (picture) {
        case Picture::GoDown:
            angle = 90.0;
            box = QRectF(3, -28, 42, 56);  // after the turn: the lower half
            break;
        case Picture::GoUp:
            angle = -90.0;
            box = QRectF(3, -28, 42, 56);
            break;
        case Picture::GoLeft:
            angle = 180.0;
            box = QRectF(2, -22, 32, 44);
            break;
        default:
            box = QRectF(2, -22, 32, 44);
            break;
    }
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(angle);
    DrawMarking(p, turn.map(ArrowRight(box)), 2.0, 1.4);
}

void DrawSignal(QPainter& p) {
    constexpr double w = 81.0;
    constexpr double h = 32.0;
    p.fillRect(QRectF(0, 0, w, h), Yellow);
    p.setPen(Qt::NoPen);
    p.setBrush(Black);
    constexpr double stripe = 6.0;
    constexpr int stripes = static_cast<int>((w + 2 * h) / (stripe * 2)) + 1;
    for (int i = 0; i < stripes; ++i) {
        const double x = -h + i * stripe * 2;
        p.drawPolygon(QPolygonF{{x, h}, {x + h, 0}, {x + h + stripe, 0}, {x + stripe, h}});
    }
    p.setPen(QPen(Black, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
}

// WIN and LOSE stand side by side at a result, so the three words share one letter height:
// the largest at which the widest fits, in letters narrowed enough to keep that height large.
// The fonts stay as they are while the program runs, so the scale is fitted once.
constexpr QRectF ResultBox(3, 4, 65, 23);
constexpr double ResultNarrowed = 0.8;

double ResultScale() {
    static const double scale = [] {
        double smallest = std::numeric_limits<double>::max();
        for (const QString& each : {WinWord, LoseWord, DrawWord}) {
            smallest =
                std::min(smallest, FittingScale(each, SansFace(), ResultBox, ResultNarrowed));
        }
        return smallest;
    }();
    return scale;
}

void DrawResult(QPainter& p, const QString& word) {
    DrawMarking(p, ScaledText(word, SansFace(), ResultBox, ResultScale(), ResultNarrowed), 1.5,
                1.0);
}

}  // namespace

QSize PictureSize(Picture picture) {
    switch (picture) {
        case Picture::Card:
            return {CardWidth, CardHeight};
        case Picture::Title:
            return {240, 120};
        case Picture::Foul:
            return {48, 48};
        case Picture::GoDown:
        case Picture::GoUp:
        case Picture::GoLeft:
        case Picture::GoRight:
            return {71, 95};
        case Picture::SignalStripes:
            return {81, 32};
        case Picture::Win:
        case Picture::Lose:
        case Picture::Draw:
            return {72, 32};
        case Picture::None:
            break;
    }
    return {};
}

void DrawPicture(QPainter& painter, Picture picture) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize size = PictureSize(picture);
    if (picture != Picture::SignalStripes) {
        painter.fillRect(QRect(QPoint(0, 0), size), BoardGreenColour);
    }
    switch (picture) {
        case Picture::Title:
            DrawTitle(painter);
            break;
        case Picture::Foul:
            DrawFoul(painter);
            break;
        case Picture::GoDown:
        case Picture::GoUp:
        case Picture::GoLeft:
        case Picture::GoRight:
            DrawGoMark(painter, picture);
            break;
        case Picture::SignalStripes:
            DrawSignal(painter);
            break;
        case Picture::Win:
            DrawResult(painter, WinWord);
            break;
        case Picture::Lose:
            DrawResult(painter, LoseWord);
            break;
        case Picture::Draw:
            DrawResult(painter, DrawWord);
            break;
        case Picture::Card:
        case Picture::None:
            break;
    }
    painter.restore();
}

void DrawProgramIcon(QPainter& painter, int side) {
    QPainter& p = painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    p.setPen(QPen(YellowEdge, 0.8));
    p.setBrush(BoardGreenColour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);

    // A card back with the ace of hearts over it, fanned.
    const double scale = 21.0 / CardHeight;
    const auto card = [&](double x, double y, double angle, int code) {
        p.save();
        p.translate(x, y);
        p.rotate(angle);
        p.scale(scale, scale);
        p.translate(-CardWidth / 2.0, -CardHeight / 2.0);
        DrawCard(p, code);
        p.restore();
    };
    card(12.5, 16.5, -14, 0);
    card(19.5, 16, 10, 14);
    p.restore();
}

}  // namespace zoruka
