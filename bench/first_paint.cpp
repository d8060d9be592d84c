// One start of the board window, or of a bare Qt window that paints one green rectangle, up
// to its first paint, for measuring a whole process (peak memory with /usr/bin/time -v).
//
//   window_first_paint board|bare|bare-menu [idle seconds]
//
// bare-menu adds a menu bar with one Japanese caption to the bare window: the font it loads
// is a cost every window of this game pays.
//
// Prints the milliseconds from the start of main to the first paint. With idle seconds, the
// window then stays on its title screen, settles for a second and waits that long, and the
// CPU time it used while waiting is printed.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/sources.h"
#include "window/board_view.h"
#include "window/board_window.h"
#include "window/message_boxes.h"
#include "window/stand_in_services.h"

namespace {

class BareWindow : public QWidget {
  public:
    BareWindow() { setFixedSize(zoruka::BoardWidth, zoruka::BoardHeight); }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), QColor(0, 128, 0));
    }
};

// Calls back once, after the first paint of the widget has been handled.
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget* widget, std::function<void()> then) : then_(std::move(then)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, std::exchange(then_, nullptr));
        }
        return false;
    }

  private:
    std::function<void()> then_;
};

constexpr int SettleMilliseconds = 1000;

double CpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    const char* kind = argc > 1 ? argv[1] : "bare";
    const bool board = std::strcmp(kind, "board") == 0;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 0;
    QApplication app(argc, argv);

    zoruka::NoSettingsStorage storage;
    zoruka::NoHelpViewer help;
    zoruka::NoWaveOutput wave;
    zoruka::PlainMessageBoxes boxes;
    zoruka::NoGameDialogs dialogs;
    zoruka::SteadyTickSource clock;
    zoruka::SeededRandom random(1);
    zoruka::GameSettings settings = zoruka::InitialSettings();
    std::unique_ptr<QWidget> window;
    QWidget* painted = nullptr;
    if (board) {
        auto boardWindow = std::make_unique<zoruka::BoardWindow>(
            settings, zoruka::WindowServices{storage, help, wave, boxes, dialogs, clock, random});
        painted = boardWindow->Board();
        window = std::move(boardWindow);
    } else if (std::strcmp(kind, "bare-menu") == 0) {
        auto withMenu = std::make_unique<QMainWindow>();
        auto* bare = new BareWindow;
        withMenu->setCentralWidget(bare);
        withMenu->menuBar()->addMenu(QString::fromUtf8("ゲーム(&G)"));
        painted = bare;
        window = std::move(withMenu);
    } else {
        window = std::make_unique<BareWindow>();
        painted = window.get();
    }
    FirstPaint first(painted, [&] {
        std::printf("%s: first paint after %lld ms\n", kind,
                    static_cast<long long>(sinceStart.elapsed()));
        if (idleSeconds <= 0) {
            QCoreApplication::quit();
            return;
        }
        // What the window does once after its first frame (it sets its icon then) is no part
        // of waiting: the idle time starts a second later.
        QTimer::singleShot(SettleMilliseconds, [idleSeconds] {
            const double cpuBefore = CpuMilliseconds();
            QTimer::singleShot(idleSeconds * 1000, [cpuBefore, idleSeconds] {
                std::printf("idle for %d s: %.1f ms of CPU\n", idleSeconds,
                            CpuMilliseconds() - cpuBefore);
                QCoreApplication::quit();
            });
        });
    });
    window->show();
    return QApplication::exec();
}
