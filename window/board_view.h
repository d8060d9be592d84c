#pragma once
// The board: paints the scene in stacking order, repaints only what changed, places the real
// Start button from the scene and reports mouse presses on the controls.

#include <QPushButton>
#include <QWidget>
#include <memory>
#include <vector>

#include "art/card_art.h"
#include "scene/board_scene.h"

namespace zoruka {

class BoardView : public QWidget {
    Q_OBJECT

  public:
    BoardView(BoardScene& scene, QWidget* parent = nullptr);
    ~BoardView() override;

    QPushButton* StartButton() const { return start_; }
    const CardArt& Art() const { return *art_; }

    // Schedules a repaint of every changed control and moves the Start button to follow the
    // scene. Call after each change the rules make.
    void ShowChanges();

  signals:
    // A press on the board: the top-most shown control under it (-1 for none) and the
    // button as the rules number them.
    void ControlPressedOnBoard(int control, int button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::vector<int> StackingOrder() const;
    void PaintControl(QPainter& painter, int control, const QRect& dirty);
    void SyncStartButton();

    BoardScene& scene_;
    std::unique_ptr<CardArt> art_;
    QPushButton* start_;
    int countFontPoints_ = 0;
    QFont countFont_;
};

}  // namespace zoruka
