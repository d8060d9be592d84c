#include "window/board_view.h"

#include <QAccessible>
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
    return {r.left, r.top, r.width, r.height};
}

QColor ToQColor(Rgb c) {
    return {c.r, c.g, c.b};
}

constexpr QColor kCountText(255, 255, 255);
// A dark rim keeps the white count readable over the pattern of the card back.
constexpr QColor kCountRim(0, 0, 48);
constexpr QColor kLampRim(0, 0, 0);
// Every lamp sits in a socket of its own, a light metal ring, so that an unlit lamp still
// shows on the signal's black stripes and the signal reads as three lamps.
constexpr QColor kLampSocket(184, 184, 184);
constexpr QColor kLampGlassEdge(64, 64, 64);
constexpr double kLampSocketWidth = 2.0;

}  // namespace

int RulesButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return kLeftButton;
        case Qt::RightButton:
            return kRightButton;
        default:
            return kMiddleButton;
    }
}

BoardView::BoardView(BoardScene& scene, QWidget* parent)
    : QWidget(parent),
      scene_(scene),
      art_(std::make_unique<CardArt>(devicePixelRatioF())),
      start_(new QPushButton(tr("スタート"), this)) {
    // Assistive technology hears the painted board through an interface of its own.
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(&BoardAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);
    setFixedSize(kBoardWidth, kBoardHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    start_->setObjectName(QStringLiteral("CmdStart"));
    start_->hide();
    SyncStartButton();
}

BoardView::~BoardView() = default;

void BoardView::ShowChanges() {
    update(TakeChanges());
}

void BoardView::PaintChangesNow() {
    repaint(TakeChanges());
}

QRegion BoardView::TakeChanges() {
    QRegion changed;
    bool startChanged = false;
    scene_.TakeChanges([&](int control, const Rect& before, const Rect& now) {
        if (control == CmdStart) {
            startChanged = true;
            return;
        }
        changed += ToQRect(before);
        changed += ToQRect(now);
    });
    if (startChanged || start_->isDefault() != scene_.StartIsDefault()) {
        SyncStartButton();
    }
    AnnounceAccessibleChanges();
    return changed;
}

void BoardView::AnnounceAccessibleChanges() {
    if (!announcer_ && !QAccessible::isActive()) {
        return;
    }
    auto* board = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (board == nullptr) {
        return;
    }
    board->AnnounceChanges(announcer_ ? announcer_ : [](QAccessibleEvent* event) {
        QAccessible::updateAccessibility(event);
    });
}

void BoardView::SyncStartButton() {
    const Control& c = scene_.At(CmdStart);
    start_->setFont(GothicFont(scene_.StartFontPoints()));
    start_->setGeometry(c.left, c.top, c.width, c.height);
    start_->setDefault(scene_.StartIsDefault());
    start_->setVisible(scene_.IsShown(CmdStart));
    if (c.visible) {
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
        painter.fillRect(dirty, kBoardGreenColour);
        for (int c : order) {
            PaintControl(painter, c, dirty);
        }
    }
}

// Top-level controls by z ascending, each followed by its children.
std::vector<int> BoardView::StackingOrder() const {
    std::vector<int> top;
    top.reserve(kControlCount);
    for (int c = 0; c < kControlCount; ++c) {
        if (scene_.At(c).parent < 0) {
            top.push_back(c);
        }
    }
    std::stable_sort(top.begin(), top.end(),
                     [this](int a, int b) { return scene_.At(a).z < scene_.At(b).z; });
    std::vector<int> order;
    order.reserve(kControlCount);
    for (int c : top) {
        order.push_back(c);
        for (int child = 0; child < kControlCount; ++child) {
            if (scene_.At(child).parent == c) {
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
    switch (c.kind) {
        case ControlKind::Image:
            if (c.picture != Picture::None) {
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
            painter.setPen(kCountRim);
            for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                painter.drawText(bounds.translated(offset), Qt::AlignHCenter | Qt::AlignTop,
                                 QString::fromStdString(c.text));
            }
            painter.setPen(kCountText);
            painter.drawText(bounds, Qt::AlignHCenter | Qt::AlignTop,
                             QString::fromStdString(c.text));
            break;
        case ControlKind::Lamp: {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF socket = QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.setPen(QPen(kLampRim, 1.0));
            painter.setBrush(kLampSocket);
            painter.drawEllipse(socket);
            painter.setPen(QPen(kLampGlassEdge, 0.8));
            painter.setBrush(ToQColor(c.fill));
            painter.drawEllipse(socket.adjusted(kLampSocketWidth, kLampSocketWidth,
                                                -kLampSocketWidth, -kLampSocketWidth));
            painter.restore();
            break;
        }
        case ControlKind::Button:
            break;  // the real push button draws itself
    }
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit controlPressed(scene_.ControlAt(at.x(), at.y()), RulesButton(event->button()));
}

}  // namespace zoruka
