#pragma once
// What the board window tests share: a window on fakes with the settings a test gives, the
// board as painted and as on the screen, and the message boxes and event loops of a test that
// ends the program or opens a box.

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "tests/support/board_points.h"
#include "tests/support/window_fakes.h"
#include "window/board_view.h"
#include "window/board_window.h"

namespace zoruka::testing {

// A window on fakes, with the settings the test gives in place of the settings file.
struct Harness : WindowOnFakes {
    using WindowOnFakes::WindowOnFakes;

    BoardScene& Scene() { return MatchTable().Scene; }
    BoardView* Board() { return Window->Board(); }
    QPushButton* StartButton() { return Board()->StartButton(); }

    void ShowActive() {
        Window->show();
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    }
    // Piles 5 of spades and 4 of diamonds: the 6 of hearts fits only the left one.
    void PutSixOfHeartsInSlot(int side, int slot) {
        Record().PileTop = {5, 30};
        Record().FieldCard[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)] = 19;
        Scene().ShowCard(BaPic(side * 4 + slot), 19);
        Window->ShowChanges();
    }
    QPoint PointOn(int control) { return testing::PointOn(Scene(), control); }
    void Click(int control, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = PointOn(control);
        QVERIFY2(at.x() >= 0, "the control is covered");
        QTest::mouseClick(Board(), button, {}, at);
    }
};

// The board as painted, sampled in board pixels whatever the device pixel ratio.
struct Painted {
    explicit Painted(BoardView* view) : Image(view->grab().toImage()) {}
    QColor At(int x, int y) const {
        const qreal ratio = Image.devicePixelRatio();
        return Image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    }
    QImage Image;
};

// What the window shows now, sampled in board pixels: unlike a grab of the view, which
// paints afresh, this is the window's backing store, holding only what has been painted so
// far. The offscreen platform keeps it as one image of the whole window.
struct OnScreen {
    explicit OnScreen(BoardWindow& window)
        : Origin(window.Board()->mapTo(&window, QPoint(0, 0))),
          Image(*static_cast<const QImage*>(window.backingStore()->paintDevice())),
          Ratio(static_cast<double>(Image.width()) / window.width()) {}
    QColor At(int x, int y) const {
        return Image.pixelColor(static_cast<int>((Origin.x() + x + 0.5) * Ratio),
                                static_cast<int>((Origin.y() + y + 0.5) * Ratio));
    }
    QPoint Origin;
    QImage Image;
    double Ratio;
};

inline bool IsBoardGreen(const QColor& c) {
    return c == QColor(0, 128, 0);
}
inline bool IsWhite(const QColor& c) {
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}
inline bool IsBlueBack(const QColor& c) {
    return c.blue() > 120 && c.blue() > c.red() + 60 && c.blue() > c.green() + 40;
}
inline bool IsYellow(const QColor& c) {
    return c.red() > 220 && c.green() > 190 && c.blue() < 90;
}
inline bool AnyPixelIn(const Painted& painted, const Rect& r, bool (*test)(const QColor&)) {
    for (int y = r.Top; y < r.Top + r.Height; ++y) {
        for (int x = r.Left; x < r.Left + r.Width; ++x) {
            if (test(painted.At(x, y))) {
                return true;
            }
        }
    }
    return false;
}

// QCoreApplication::exit leaves every later event loop of the thread ending at once until
// the application's own loop has run; a test that ends the program runs it for a moment.
inline void RunApplicationLoopOnce() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Runs body inside an event loop and says whether the program asked to end.
inline bool EndsTheProgram(const std::function<void()>& body) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, body);
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
    const bool ended = loop.exec() == 0;
    RunApplicationLoopOnce();
    return ended;
}

// Closes every message box once it has been open for a while, and remembers their texts.
class BoxCloser : public QObject {
  public:
    explicit BoxCloser(int openMilliseconds) : openFor_(openMilliseconds) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
        poll_.start();
    }
    QStringList Texts() const {
        QStringList texts;
        for (const Seen& box : seen_) {
            texts << box.Text;
        }
        return texts;
    }

  private:
    struct Seen {
        QMessageBox* Box;
        QString Text;
        QElapsedTimer Open;
    };
    void Poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible()) {
                continue;
            }
            auto known = std::find_if(seen_.begin(), seen_.end(),
                                      [box](const Seen& s) { return s.Box == box; });
            if (known == seen_.end()) {
                seen_.push_back({box, box->text(), {}});
                seen_.back().Open.start();
            } else if (known->Open.elapsed() >= openFor_) {
                box->button(QMessageBox::Ok)->click();
            }
        }
    }
    int openFor_;
    QTimer poll_;
    std::vector<Seen> seen_;
};

// Runs inspect on the next modal box once it is open; inspect also closes it.
inline void WhileModal(const std::function<void(QWidget*)>& inspect) {
    QTimer::singleShot(0, [inspect] { inspect(QApplication::activeModalWidget()); });
}

}  // namespace zoruka::testing
