#pragma once
// The board: paints the scene in stacking order, repaints only what changed, places the real
// Start button from the scene and reports mouse presses on the controls.

#include <QPushButton>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "art/card_art.h"
#include "scene/board_scene.h"
#include "settings/key_caps.h"
#include "window/board_accessibility.h"

namespace zoruka {

class BoardView : public QWidget {
    Q_OBJECT

  public:
    BoardView(BoardScene& scene, QWidget* parent = nullptr);
    ~BoardView() override;

    QPushButton* StartButton() const { return start_; }
    const BoardScene& Scene() const { return scene_; }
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

    // Starts drawing the pictures the scene shows now on other threads, so that the first
    // paint finds them drawn: for a board whose window is still being made.
    void DrawShownAhead();

    // Draws the board at a percentage of its own size. The scene keeps its board pixels; the
    // painting, the pictures, the Start button and the hit testing follow the zoom.
    void SetZoom(int percent);
    qreal Zoom() const { return zoom_; }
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
    // Once, when the board has been painted for the first time.
    void FirstPainted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // The board region of every control changed since the last call; follows the Start
    // button on the way.
    QRegion TakeChanges();
    std::vector<int> StackingOrder() const;
    void PaintControl(QPainter& painter, int control, const QRect& dirty);
    void SyncStartButton();
    void AnnounceAccessibleChanges();
    void PaintKeyCap(QPainter& painter, const KeyCap& cap, const QRect& dirty);
    qreal ArtRatio() const { return devicePixelRatioF() * zoom_; }

    BoardScene& scene_;
    std::unique_ptr<CardArt> art_;
    QPushButton* start_;
    qreal zoom_ = 1.0;
    int countFontPoints_ = 0;
    QFont countFont_;
    BoardAccessible::Announcer announcer_;
    QFont keyCapFont_;
    std::vector<KeyCap> keyCaps_;
    bool painted_ = false;
};

}  // namespace zoruka
