#include "window/board_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "art/board_fonts.h"
#include "art/board_pictures.h"
#include "engine/player_input.h"

namespace zoruka {
namespace {

QRect ToQRect(const Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

QColor ToQColor(Rgb c) {
    return {c.R, c.G, c.B};
}

constexpr QColor CountText(255, 255, 255);
// A dark rim keeps the white count readable over the pattern of the card back.
constexpr QColor CountRim(0, 0, 48);
constexpr QColor LampRim(0, 0, 0);

// Rules' numbering of a Qt mouse button: left 1, right 2, anything else 4.
int RulesButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return LeftButton;
        case Qt::RightButton:
            return RightButton;
        default:
            return MiddleButton;
    }
}

}  // namespace

BoardView::BoardView(BoardScene& scene, QWidget* parent)
    : QWidget(parent),
      scene_(scene),
      art_(std::make_unique<CardArt>(devicePixelRatioF())),
      start_(new QPushButton(QStringLiteral("スタート"), this)) {
    setFixedSize(BoardWidth, BoardHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    start_->hide();
    SyncStartButton();
}

BoardView::~BoardView() = default;

void BoardView::ShowChanges() {
    bool startChanged = false;
    scene_.TakeChanges([&](int control, const Rect& before, const Rect& now) {
        if (control == CmdStart) {
            startChanged = true;
            return;
        }
        update(ToQRect(before));
        update(ToQRect(now));
    });
    if (startChanged || start_->isDefault() != scene_.StartIsDefault()) {
        SyncStartButton();
    }
}

void BoardView::SyncStartButton() {
    const Control& c = scene_.At(CmdStart);
    start_->setFont(GothicFont(scene_.StartFontPoints()));
    start_->setGeometry(c.Left, c.Top, c.Width, c.Height);
    start_->setDefault(scene_.StartIsDefault());
    start_->setVisible(scene_.IsShown(CmdStart));
    if (c.Visible) {
        start_->raise();
    }
}

void BoardView::paintEvent(QPaintEvent* event) {
    // A move to a screen of another pixel density redraws the pictures for it once.
    if (art_->Ratio() != devicePixelRatioF()) {
        art_ = std::make_unique<CardArt>(devicePixelRatioF());
    }
    // Each changed rectangle is painted on its own under a plain rectangular clip, which the
    // raster engine fills far faster than a clip of several rectangles.
    QPainter painter(this);
    const std::vector<int> order = StackingOrder();
    for (const QRect& dirty : event->region()) {
        painter.setClipRect(dirty);
        painter.fillRect(dirty, BoardGreenColour);
        for (int c : order) {
            PaintControl(painter, c, dirty);
        }
    }
}

// Top-level controls by z ascending, each followed by its children.
std::vector<int> BoardView::StackingOrder() const {
    std::vector<int> top;
    top.reserve(ControlCount);
    for (int c = 0; c < ControlCount; ++c) {
        if (scene_.At(c).Parent < 0) {
            top.push_back(c);
        }
    }
    std::stable_sort(top.begin(), top.end(),
                     [this](int a, int b) { return scene_.At(a).Z < scene_.At(b).Z; });
    std::vector<int> order;
    order.reserve(ControlCount);
    for (int c : top) {
        order.push_back(c);
        for (int child = 0; child < ControlCount; ++child) {
            if (scene_.At(child).Parent == c) {
                order.push_back(child);
            }
        }
    }
    return order;
}

void BoardView::PaintControl(QPainter& painter, int control, const QRect& dirty) {
    const Control& c = scene_.At(control);
    const QRect bounds = ToQRect(scene_.BoundsOnBoard(control));
    if (!scene_.IsShown(control) || !bounds.intersects(dirty)) {
        return;
    }
    switch (c.Kind) {
        case ControlKind::Image:
            if (c.Shows != Picture::None) {
                // A box shows its image from the top left, cut to its own size.
                const QPixmap& image = art_->ImageOf(c);
                const qreal ratio = image.devicePixelRatio();
                painter.drawPixmap(QRectF(bounds), image,
                                   QRectF(0, 0, bounds.width() * ratio, bounds.height() * ratio));
            }
            break;
        case ControlKind::Label:
            if (countFontPoints_ != scene_.CountFontPoints()) {
                countFontPoints_ = scene_.CountFontPoints();
                countFont_ = GothicFont(countFontPoints_);
            }
            painter.setFont(countFont_);
            painter.setPen(CountRim);
            for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                painter.drawText(bounds.translated(offset), Qt::AlignHCenter | Qt::AlignTop,
                                 QString::fromStdString(c.Text));
            }
            painter.setPen(CountText);
            painter.drawText(bounds, Qt::AlignHCenter | Qt::AlignTop,
                             QString::fromStdString(c.Text));
            break;
        case ControlKind::Lamp:
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(LampRim, 1.0));
            painter.setBrush(ToQColor(c.Fill));
            painter.drawEllipse(QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5));
            painter.restore();
            break;
        case ControlKind::Button:
            break;  // the real push button draws itself
    }
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit ControlPressedOnBoard(scene_.ControlAt(at.x(), at.y()), RulesButton(event->button()));
}

}  // namespace zoruka
