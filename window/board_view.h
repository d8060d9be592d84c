#pragma once
// The board: paints the scene in stacking order, repaints only what changed, places the real
// Start button from the scene and reports mouse presses on the controls.

#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "art/card_art.h"
#include "engine/table.h"
#include "scene/board_scene.h"
#include "settings/key_caps.h"
#include "window/board_accessibility.h"

namespace zoruka {

class BoardView : public QWidget {
    Q_OBJECT

  public:
    // The board draws the scene; what it tells assistive technology comes from the match
    // record and the settings, which the window keeps.
    BoardView(BoardScene& scene, const Match& record, const GameSettings& settings,
              QWidget* parent = nullptr);
    ~BoardView() override;

    QPushButton* StartButton() const { return start_; }
    const BoardScene& Scene() const { return scene_; }
    const Match& Record() const { return record_; }
    const GameSettings& Settings() const { return settings_; }
    const CardArt& Art() const { return *art_; }

    // Schedules a repaint of every changed control and moves the Start button to follow the
    // scene. Call after each change the rules make.
    void ShowChanges();
    // The same, painted before it returns: for a board about to stand behind a message box
    // opened inside the rules, whose nested event loop would paint it only later.
    void PaintChangesNow();

    // Where the board's accessibility events go. Without one they go to QAccessible, and only
    // while an assistive technology listens.
    void SetAccessibilityAnnouncer(BoardAccessible::Announcer announcer) {
        announcer_ = std::move(announcer);
    }
    // Tells assistive technology news from outside the board (the network status and its
    // notices) the way the board tells its own: at once while the board has the keyboard,
    // otherwise, together with what else came meanwhile, once no box or dialog has been open
    // for a moment.
    enum class NewsKind { Notice, Status };
    // A status (where a network match stands) that waits gives way to a newer one.
    void TellAccessibly(const QString& news, NewsKind kind = NewsKind::Notice);
    // Says again what the player asks for, at once.
    void TellOnDemand(BoardAccessible::OnDemand what);
    // Where the accessible board reads the match from; at first the record and the settings.
    void SetAccessibleSource(BoardSource source) { source_ = std::move(source); }
    const BoardSource& AccessibleSource() const { return source_; }

    // Starts drawing the pictures the scene shows now on other threads, so that the first
    // paint finds them drawn: for a board whose window is still being made.
    void DrawShownAhead();

    // The board fills the view as far as its shape allows, at a whole percentage of its own
    // size, centred between bands of a darker green. The scene keeps its board pixels; the
    // painting, the pictures, the Start button and the hit testing follow the scale. The
    // pictures are drawn anew for the shown size once a resize has settled.
    //
    // The size the view asks for: the board at this percentage.
    void SetZoom(int percent);
    int PreferredZoom() const { return preferredZoom_; }
    // The percentage the board is shown at now.
    int ShownZoom() const { return shownZoom_; }
    qreal Zoom() const { return shownZoom_ / 100.0; }
    QSize sizeHint() const override;
    // Fits the board to the view's size, as each resize event does; a hidden view gets those
    // only once shown.
    void FitBoard();
    // The size of the whole board at a percentage, rounded outwards.
    static QSize BoardSizeAt(int percent);
    // The widget's rectangle of a rectangle of board pixels, rounded outwards.
    QRect OnWidget(const Rect& board) const;

    // The key caps to show over the board; none to show none.
    void SetKeyCaps(std::vector<KeyCap> caps);
    // Where a cap is drawn, in board pixels: as wide as its name, at most a card's width.
    Rect KeyCapPlace(const KeyCap& cap) const;

  signals:
    // A press on the board: the top-most shown control under it (-1 for none) and the
    // button as the rules number them.
    void ControlPressedOnBoard(int control, int button);
    // The board has been shown at a new percentage for a moment: a resize has settled.
    void ShownZoomSettled(int percent);
    // Once, when the board has been painted for the first time.
    void FirstPainted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The board region of every control changed since the last call; follows the Start
    // button on the way.
    QRegion TakeChanges();
    std::vector<int> StackingOrder() const;
    void PaintControl(QPainter& painter, int control, const QRect& dirty);
    void SyncStartButton();
    void AnnounceAccessibleChanges();
    // The keyboard is on the board or its Start button, in the active window, with no box open.
    bool HasTheKeyboard() const;
    void TellHeldNews();
    // The board's accessible interface and where its events go, while someone listens.
    void WithAccessibleBoard(
        const std::function<void(BoardAccessible&, const BoardAccessible::Announcer&)>& use);
    void PaintKeyCap(QPainter& painter, const KeyCap& cap, const Rect& place, const QRect& dirty);
    // The mark of a press that waits for its answer, as drawn over a card of this size.
    const QPixmap& PressedMarkFor(const QSize& card);
    void PaintPressedMark(QPainter& painter, const QRect& card);
    void PaintCountPlate(QPainter& painter, const Control& count, const QRect& bounds);
    void SettleZoom();
    // Pictures are drawn for at least one pixel per board pixel: painting into a pixmap of a
    // ratio below 1 cuts the picture off rather than drawing it smaller.
    qreal ArtRatio() const { return std::max(1.0, devicePixelRatioF() * settledZoom_ / 100.0); }

    BoardScene& scene_;
    const Match& record_;
    const GameSettings& settings_;
    std::unique_ptr<CardArt> art_;
    QPushButton* start_;
    int preferredZoom_ = PlainZoom;
    int shownZoom_ = PlainZoom;
    // The percentage the pictures are drawn for; it follows the shown one once a resize has
    // settled, so that dragging a window's edge does not draw every picture at every step.
    int settledZoom_ = PlainZoom;
    QPoint origin_;  // the board's top left in the widget
    QTimer settle_;
    int countFontPoints_ = 0;
    QFont countFont_;
    BoardAccessible::Announcer announcer_;
    BoardSource source_;
    // Tells the news that waits once it is due.
    QTimer newsDue_;
    QStringList heldNews_;
    int heldStatus_ = -1;  // the status among them, if one waits
    QTimer heldNewsDue_;
    int clearChecks_ = 0;
    QFont keyCapFont_;
    std::vector<KeyCap> keyCaps_;
    std::vector<Rect> keyCapPlaces_;  // each cap's KeyCapPlace
    QPixmap pressedMark_;
    bool painted_ = false;
};

}  // namespace zoruka
