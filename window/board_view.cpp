#include "window/board_view.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "art/board_fonts.h"
#include "art/board_pictures.h"
#include "art/card_faces.h"
#include "engine/match_commands.h"

namespace zoruka {
namespace {

QRect ToQRect(const Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

QColor ToQColor(Rgb c) {
    return {c.R, c.G, c.B};
}

// The bands beside or above and below a board whose shape is not the window's.
constexpr QColor SurroundColour(0, 88, 0);
// How long a size must hold before the pictures are drawn for it.
constexpr int SettleMilliseconds = 150;

constexpr QColor CountText(255, 255, 255);
// A dark rim keeps the white count readable over the pattern of the card back.
constexpr QColor CountRim(0, 0, 48);
constexpr QColor LampRim(0, 0, 0);
// Every lamp sits in a socket of its own, a light metal ring, so that an unlit lamp still
// shows on the signal's black stripes and the signal reads as three lamps.
constexpr QColor LampSocket(184, 184, 184);
constexpr QColor LampGlassEdge(64, 64, 64);
constexpr double LampSocketWidth = 2.0;
// Ivory keys with a dark rim and a shadow on the green, like the keys of a keyboard.
constexpr QColor KeyCapFace(244, 240, 224);
constexpr QColor KeyCapRim(48, 48, 48);
constexpr QColor KeyCapShadow(0, 72, 0);
constexpr QColor KeyCapText(16, 16, 16);
constexpr int KeyCapTextPixels = 10;
// A card pressed whose answer is on its way from the other machine wears a bright frame.
constexpr QColor PressedMarkColour(255, 214, 0);
constexpr QColor PressedMarkEdge(96, 64, 0);
constexpr double PressedMarkWidth = 3.0;
constexpr int KeyCapPadding = 4;
// How long no box must have been open before held news is told: Orca has said the window and
// the focus by then.
constexpr int HeldNewsDelay = 400;
constexpr int HeldNewsCheck = 50;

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

BoardView::BoardView(BoardScene& scene, const Match& record, const GameSettings& settings,
                     QWidget* parent)
    : QWidget(parent),
      scene_(scene),
      record_(record),
      settings_(settings),
      art_(std::make_unique<CardArt>(devicePixelRatioF())),
      start_(new QPushButton(tr("スタート"), this)),
      keyCapFont_(GothicFamily()) {
    // Assistive technology hears the painted board through an interface of its own.
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(&BoardAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);
    keyCapFont_.setPixelSize(KeyCapTextPixels);
    keyCapFont_.setBold(true);
    setMinimumSize(BoardSizeAt(SmallestZoom));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    resize(sizeHint());
    setAttribute(Qt::WA_OpaquePaintEvent);
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &BoardView::SettleZoom);
    // The board takes the keyboard focus during a match, so that a screen reader follows the
    // board, not a control that happened to have the focus before.
    setFocusPolicy(Qt::StrongFocus);
    start_->setObjectName(QStringLiteral("CmdStart"));
    start_->hide();
    SyncStartButton();
    source_.Facts = [this] { return FactsOfMatch(record_); };
    source_.PlaysHere = [this](int side) { return IsHumanSide(settings_, side); };
    newsDue_.setSingleShot(true);
    connect(&newsDue_, &QTimer::timeout, this, &BoardView::AnnounceAccessibleChanges);
    // Held news is told once no box has been open for a moment: by then the keyboard is back
    // and the reader has said where it is.
    heldNewsDue_.setInterval(HeldNewsCheck);
    connect(&heldNewsDue_, &QTimer::timeout, this, [this] {
        clearChecks_ = QApplication::activeModalWidget() != nullptr ? 0 : clearChecks_ + 1;
        if (clearChecks_ * HeldNewsCheck >= HeldNewsDelay) {
            heldNewsDue_.stop();
            TellHeldNews();
        }
    });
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
        changed += OnWidget(before);
        changed += OnWidget(now);
    });
    if (startChanged || start_->isDefault() != scene_.StartIsDefault()) {
        SyncStartButton();
    }
    AnnounceAccessibleChanges();
    return changed;
}

void BoardView::WithAccessibleBoard(
    const std::function<void(BoardAccessible&, const BoardAccessible::Announcer&)>& use) {
    if (!announcer_ && !QAccessible::isActive()) {
        return;
    }
    auto* board = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (board == nullptr) {
        return;
    }
    use(
        *board, announcer_ ? announcer_ : [](QAccessibleEvent* event) {
            QAccessible::updateAccessibility(event);
        });
}

void BoardView::AnnounceAccessibleChanges() {
    WithAccessibleBoard([this](BoardAccessible& board, const BoardAccessible::Announcer& announce) {
        board.AnnounceChanges(announce);
        if (const std::optional<Tick> due = board.WaitingNewsDue(); due && source_.Clock) {
            newsDue_.start(static_cast<int>(std::max<Tick>(0, *due - source_.Clock->Now())));
        }
    });
}

bool BoardView::HasTheKeyboard() const {
    const QWidget* focus = QApplication::focusWidget();
    return QApplication::activeModalWidget() == nullptr && window()->isActiveWindow() &&
           (focus == this || isAncestorOf(focus));
}

void BoardView::TellAccessibly(const QString& news, NewsKind kind) {
    // A screen reader reads a box that opens, and the board as the keyboard comes back to it,
    // cutting off what it was saying: while the board lacks the keyboard, news waits, in turn.
    // A newer state takes the place of one that waits: only where the game now stands is news.
    if (kind == NewsKind::Status && heldStatus_ >= 0) {
        heldNews_[heldStatus_] = news;
    } else if (!heldNews_.contains(news)) {
        if (kind == NewsKind::Status) {
            heldStatus_ = static_cast<int>(heldNews_.size());
        }
        heldNews_ << news;
    }
    if (HasTheKeyboard()) {
        TellHeldNews();
    } else {
        clearChecks_ = 0;
        heldNewsDue_.start();
    }
}

void BoardView::TellHeldNews() {
    if (heldNews_.isEmpty()) {
        return;
    }
    const QString news = heldNews_.join(QCoreApplication::translate(
        "zoruka::BoardAccessible", QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "。")));
    heldNews_.clear();
    heldStatus_ = -1;
    WithAccessibleBoard(
        [&news](BoardAccessible& board, const BoardAccessible::Announcer& announce) {
            board.Tell(news, announce);
        });
}

void BoardView::TellOnDemand(BoardAccessible::OnDemand what) {
    WithAccessibleBoard([what](BoardAccessible& board, const BoardAccessible::Announcer& announce) {
        board.TellOnDemand(what, announce);
    });
}

void BoardView::DrawShownAhead() {
    for (int control = 0; control < ControlCount; ++control) {
        if (scene_.At(control).Kind == ControlKind::Image && scene_.IsShown(control)) {
            art_->DrawAhead(scene_.At(control));
        }
    }
}

void BoardView::SetZoom(int percent) {
    preferredZoom_ = std::clamp(percent, SmallestZoom, LargestZoom);
    updateGeometry();
}

QSize BoardView::sizeHint() const {
    return BoardSizeAt(preferredZoom_);
}

QSize BoardView::BoardSizeAt(int percent) {
    return QRectF(0, 0, BoardWidth * percent / 100.0, BoardHeight * percent / 100.0)
        .toAlignedRect()
        .size();
}

void BoardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitBoard();
}

void BoardView::FitBoard() {
    // Whole percentages, worked out in whole numbers: a window made for a zoom shows exactly it.
    const int percent =
        std::max(1, std::min(width() * 100 / BoardWidth, height() * 100 / BoardHeight));
    const QSize shown = BoardSizeAt(percent);
    origin_ = QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    shownZoom_ = percent;
    SyncStartButton();
    // Before the first paint the pictures are drawn for the size at once; later, once the
    // size holds.
    if (!isVisible()) {
        SettleZoom();
    } else {
        settle_.start();
    }
    update();
}

void BoardView::SettleZoom() {
    settle_.stop();
    if (settledZoom_ != shownZoom_) {
        settledZoom_ = shownZoom_;
        // The pictures of the old size are dropped now, so that what is drawn ahead is drawn
        // for this one.
        if (art_->Ratio() != ArtRatio()) {
            art_ = std::make_unique<CardArt>(ArtRatio());
        }
        update();
    }
    emit ShownZoomSettled(shownZoom_);
}

QRect BoardView::OnWidget(const Rect& board) const {
    const qreal zoom = Zoom();
    return QRectF(origin_.x() + board.Left * zoom, origin_.y() + board.Top * zoom,
                  board.Width * zoom, board.Height * zoom)
        .toAlignedRect();
}

void BoardView::SetKeyCaps(std::vector<KeyCap> caps) {
    if (caps == keyCaps_) {
        return;
    }
    for (const Rect& place : keyCapPlaces_) {
        update(OnWidget(place));
    }
    keyCaps_ = std::move(caps);
    // Measured once: every rectangle of every repaint passes each cap.
    keyCapPlaces_.clear();
    for (const KeyCap& cap : keyCaps_) {
        keyCapPlaces_.push_back(KeyCapPlace(cap));
        update(OnWidget(keyCapPlaces_.back()));
    }
}

Rect BoardView::KeyCapPlace(const KeyCap& cap) const {
    const QFontMetrics metrics(keyCapFont_);
    const int text = metrics.horizontalAdvance(QString::fromStdString(cap.Name));
    const int width = std::clamp(text + 2 * KeyCapPadding, KeyCapHeight + 4, KeyCapMostWidth);
    return {cap.CentreX - width / 2, cap.Top, width, KeyCapHeight};
}

void BoardView::PaintKeyCap(QPainter& painter, const KeyCap& cap, const Rect& place,
                            const QRect& dirty) {
    const QRectF key(place.Left, place.Top, place.Width, place.Height);
    if (!key.toAlignedRect().adjusted(0, 0, 1, 1).intersects(dirty)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KeyCapShadow);
    painter.drawRoundedRect(key.adjusted(1, 1, 0, 0), 3, 3);
    painter.setPen(QPen(KeyCapRim, 1.0));
    painter.setBrush(KeyCapFace);
    painter.drawRoundedRect(key.adjusted(0.5, 0.5, -1, -1), 3, 3);
    painter.setFont(keyCapFont_);
    painter.setPen(KeyCapText);
    const QRectF face = key.adjusted(KeyCapPadding / 2.0, 0, -KeyCapPadding / 2.0 - 1, -1);
    const QString name =
        QFontMetrics(keyCapFont_)
            .elidedText(QString::fromStdString(cap.Name), Qt::ElideRight, face.toRect().width());
    painter.drawText(face, Qt::AlignCenter, name);
    painter.restore();
}

void BoardView::SyncStartButton() {
    const Control& c = scene_.At(CmdStart);
    QFont font = GothicFont(scene_.StartFontPoints());
    font.setPointSizeF(scene_.StartFontPoints() * Zoom());
    start_->setFont(font);
    start_->setGeometry(OnWidget({c.Left, c.Top, c.Width, c.Height}));
    start_->setDefault(scene_.StartIsDefault());
    start_->setVisible(scene_.IsShown(CmdStart));
    if (c.Visible) {
        start_->raise();
    }
}

void BoardView::paintEvent(QPaintEvent* event) {
    // A move to a screen of another pixel density redraws the pictures for it once. They are
    // drawn for the zoomed density too, so that each picture pixel is one device pixel.
    if (art_->Ratio() != ArtRatio()) {
        art_ = std::make_unique<CardArt>(ArtRatio());
    }
    QPainter painter(this);
    const QRect board(origin_, BoardSizeAt(shownZoom_));
    for (const QRect& band : QRegion(event->region()).subtracted(board)) {
        painter.fillRect(band, SurroundColour);
    }
    // While a resize has not settled, and below a board pixel for each device pixel, pictures
    // drawn for another size are scaled to this one.
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          art_->Ratio() != devicePixelRatioF() * Zoom());
    const qreal zoom = Zoom();
    painter.translate(origin_);
    painter.scale(zoom, zoom);
    // Each changed rectangle is painted on its own under a plain rectangular clip, which the
    // raster engine fills far faster than a clip of several rectangles.
    const std::vector<int> order = StackingOrder();
    for (const QRect& changed : QRegion(event->region()).intersected(board)) {
        const QRect dirty =
            QRectF((changed.left() - origin_.x()) / zoom, (changed.top() - origin_.y()) / zoom,
                   changed.width() / zoom, changed.height() / zoom)
                .toAlignedRect()
                .intersected(QRect(0, 0, BoardWidth, BoardHeight));
        painter.setClipRect(dirty);
        painter.fillRect(dirty, BoardGreenColour);
        for (int c : order) {
            PaintControl(painter, c, dirty);
        }
        for (std::size_t k = 0; k < keyCaps_.size(); ++k) {
            PaintKeyCap(painter, keyCaps_[k], keyCapPlaces_[k], dirty);
        }
    }
    if (!std::exchange(painted_, true)) {
        emit FirstPainted();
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
            if (control == scene_.PressedMark()) {
                const QPixmap& mark = PressedMarkFor(bounds.size());
                painter.drawPixmap(QRectF(bounds), mark, QRectF(mark.rect()));
            }
            break;
        case ControlKind::Label:
            if (countFontPoints_ != scene_.CountFontPoints()) {
                countFontPoints_ = scene_.CountFontPoints();
                countFont_ = GothicFont(countFontPoints_);
            }
            painter.setFont(countFont_);
            PaintCountPlate(painter, c, bounds);
            painter.setPen(CountRim);
            for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                painter.drawText(bounds.translated(offset), Qt::AlignHCenter | Qt::AlignTop,
                                 QString::fromStdString(c.Text));
            }
            painter.setPen(CountText);
            painter.drawText(bounds, Qt::AlignHCenter | Qt::AlignTop,
                             QString::fromStdString(c.Text));
            break;
        case ControlKind::Lamp: {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF socket = QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.setPen(QPen(LampRim, 1.0));
            painter.setBrush(LampSocket);
            painter.drawEllipse(socket);
            painter.setPen(QPen(LampGlassEdge, 0.8));
            painter.setBrush(ToQColor(c.Fill));
            painter.drawEllipse(socket.adjusted(LampSocketWidth, LampSocketWidth, -LampSocketWidth,
                                                -LampSocketWidth));
            painter.restore();
            break;
        }
        case ControlKind::Button:
            break;  // the real push button draws itself
    }
}

const QPixmap& BoardView::PressedMarkFor(const QSize& card) {
    // Drawn once for the card's size at the pictures' density: a stroked, smoothed frame costs
    // far more than a copy, and the mark stays on its card for a whole round trip of repaints.
    const qreal ratio = art_->Ratio();
    if (pressedMark_.isNull() || pressedMark_.devicePixelRatio() != ratio ||
        pressedMark_.deviceIndependentSize().toSize() != card) {
        QPixmap mark(QSize(static_cast<int>(std::ceil(card.width() * ratio)),
                           static_cast<int>(std::ceil(card.height() * ratio))));
        mark.setDevicePixelRatio(ratio);
        mark.fill(Qt::transparent);
        QPainter painter(&mark);
        PaintPressedMark(painter, QRect(QPoint(0, 0), card));
        painter.end();
        pressedMark_ = mark;
    }
    return pressedMark_;
}

void BoardView::PaintPressedMark(QPainter& painter, const QRect& card) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF outer = QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(PressedMarkEdge, 1.0));
    painter.drawRoundedRect(outer, 4, 4);
    const double inset = 0.5 + PressedMarkWidth / 2;
    painter.setPen(QPen(PressedMarkColour, PressedMarkWidth));
    painter.drawRoundedRect(QRectF(card).adjusted(inset, inset, -inset, -inset), 3, 3);
    painter.restore();
}

void BoardView::PaintCountPlate(QPainter& painter, const Control& count, const QRect& bounds) {
    // The digits' own outline, where the label draws them: centred, from its top.
    const QString text = QString::fromStdString(count.Text);
    const QFontMetricsF metrics(countFont_);
    const QPointF baseline(bounds.left() + (bounds.width() - metrics.horizontalAdvance(text)) / 2,
                           bounds.top() + metrics.ascent());
    const QRectF digits = metrics.tightBoundingRect(text).translated(baseline);
    // The plate is drawn on the card the count stands on.
    const Rect card = scene_.BoundsOnBoard(count.Parent);
    painter.save();
    painter.translate(card.Left, card.Top);
    DrawCountPlate(painter, digits.translated(-card.Left, -card.Top));
    painter.restore();
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    // The board pixel under the press: rules and scene know nothing of the zoom.
    const QPointF at = (event->position() - origin_) / Zoom();
    emit ControlPressedOnBoard(scene_.ControlAt(static_cast<int>(std::floor(at.x())),
                                                static_cast<int>(std::floor(at.y()))),
                               RulesButton(event->button()));
}

}  // namespace zoruka
