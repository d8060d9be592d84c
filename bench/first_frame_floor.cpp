// The floor the game's start is measured against: a bare Qt window of the board's size (or
// a multiple of it) under a menu bar with the game's three Japanese menu titles, painting one
// green rectangle, with a 50 ms timer running as the game's master clock does. It loads what
// every window of the game must: Qt Widgets, the platform plugin and a Japanese font.
//
//   first_frame_floor [percent]      (default 100)

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <cstdlib>

#include "scene/board_scene.h"

namespace {

class FloorBoard : public QWidget {
  public:
    explicit FloorBoard(int percent) {
        setFixedSize(zoruka::BoardWidth * percent / 100, zoruka::BoardHeight * percent / 100);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), QColor(0, 128, 0));
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    const int percent = argc > 1 ? std::atoi(argv[1]) : 100;
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new FloorBoard(percent > 0 ? percent : 100));
    for (const char* title : {"ゲーム(&G)", "表示(&V)", "ヘルプ(&H)"}) {
        window.menuBar()->addMenu(QString::fromUtf8(title));
    }
    QTimer clock;
    clock.setTimerType(Qt::PreciseTimer);
    clock.start(50);
    window.show();
    return QApplication::exec();
}
