#include "window/board_window.h"

#include <QApplication>
#include <QBackingStore>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/match_clock.h"
#include "tests/support/window_fakes.h"
#include "window/about_box.h"
#include "window/board_view.h"
#include "window/message_boxes.h"

namespace zoruka {
namespace {

// A window on fakes, with the settings the test gives in place of the settings file.
struct Harness {
    explicit Harness(std::function<void(GameSettings&)> settingsFile = {},
                     MessageBoxes* realBoxes = nullptr) {
        fakes.storage.onLoad = std::move(settingsFile);
        window = std::make_unique<BoardWindow>(fakes.settings, fakes.Services(realBoxes));
    }

    Table& table() { return window->MatchTable(); }
    Match& match() { return table().match; }
    BoardScene& scene() { return table().scene; }
    BoardView* view() { return window->Board(); }
    QPushButton* startButton() { return view()->StartButton(); }

    void ShowActive() {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void Tick() {
        MasterClockTick(table());
        window->ShowChanges();
    }
    // From the start through the three lamps to the flip.
    void StartAndPlay() {
        window->Menus().start->trigger();
        for (int step = 0; step < 4; ++step) {
            fakes.clock.Advance(kCountdownStepTime);
            Tick();
        }
        QCOMPARE(match().State, StatePlaying);
    }
    // Piles 5 of spades and 4 of diamonds: the 6 of hearts fits only the left one.
    void PutSixOfHeartsInSlot(int side, int slot) {
        match().PileTop = {5, 30};
        match().FieldCard[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)] = 19;
        scene().ShowCard(BaPic(side * 4 + slot), 19);
        window->ShowChanges();
    }
    // A board point where the control is the top-most one.
    QPoint PointOn(int control) {
        const Rect r = scene().BoundsOnBoard(control);
        for (int y = r.top + r.height / 2; y < r.top + r.height; ++y) {
            for (int x = r.left + r.width / 2; x < r.left + r.width; ++x) {
                if (scene().ControlAt(x, y) == control) {
                    return {x, y};
                }
            }
        }
        return {-1, -1};
    }
    void Click(int control, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = PointOn(control);
        QVERIFY2(at.x() >= 0, "the control is covered");
        QTest::mouseClick(view(), button, {}, at);
    }

    FakeServices fakes;
    std::unique_ptr<BoardWindow> window;
};

// The board as painted, sampled in board pixels whatever the device pixel ratio.
struct Painted {
    explicit Painted(BoardView* view) : image(view->grab().toImage()) {}
    QColor At(int x, int y) const {
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    }
    QImage image;
};

// What the window shows now, sampled in board pixels: unlike a grab of the view, which
// paints afresh, this is the window's backing store, holding only what has been painted so
// far. The offscreen platform keeps it as one image of the whole window.
struct OnScreen {
    explicit OnScreen(BoardWindow& window)
        : origin(window.Board()->mapTo(&window, QPoint(0, 0))),
          image(*static_cast<const QImage*>(window.backingStore()->paintDevice())),
          ratio(static_cast<double>(image.width()) / window.width()) {}
    QColor At(int x, int y) const {
        return image.pixelColor(static_cast<int>((origin.x() + x + 0.5) * ratio),
                                static_cast<int>((origin.y() + y + 0.5) * ratio));
    }
    QPoint origin;
    QImage image;
    double ratio;
};

bool IsBoardGreen(const QColor& c) {
    return c == QColor(0, 128, 0);
}
bool IsWhite(const QColor& c) {
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}
bool IsBlueBack(const QColor& c) {
    return c.blue() > 120 && c.blue() > c.red() + 60 && c.blue() > c.green() + 40;
}
bool IsYellow(const QColor& c) {
    return c.red() > 220 && c.green() > 190 && c.blue() < 90;
}
bool AnyPixelIn(const Painted& painted, const Rect& r, bool (*test)(const QColor&)) {
    for (int y = r.top; y < r.top + r.height; ++y) {
        for (int x = r.left; x < r.left + r.width; ++x) {
            if (test(painted.At(x, y))) {
                return true;
            }
        }
    }
    return false;
}

// QCoreApplication::exit leaves every later event loop of the thread ending at once until
// the application's own loop has run; a test that ends the program runs it for a moment.
void RunApplicationLoopOnce() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Runs body inside an event loop and says whether the program asked to end.
bool EndsTheProgram(const std::function<void()>& body) {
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
            texts << box.text;
        }
        return texts;
    }

  private:
    struct Seen {
        QMessageBox* box;
        QString text;
        QElapsedTimer open;
    };
    void Poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible()) {
                continue;
            }
            auto known = std::find_if(seen_.begin(), seen_.end(),
                                      [box](const Seen& s) { return s.box == box; });
            if (known == seen_.end()) {
                seen_.push_back({box, box->text(), {}});
                seen_.back().open.start();
            } else if (known->open.elapsed() >= openFor_) {
                box->button(QMessageBox::Ok)->click();
            }
        }
    }
    int openFor_;
    QTimer poll_;
    std::vector<Seen> seen_;
};

// Runs inspect on the next modal box once it is open; inspect also closes it.
void WhileModal(const std::function<void(QWidget*)>& inspect) {
    QTimer::singleShot(0, [inspect] { inspect(QApplication::activeModalWidget()); });
}

}  // namespace

class BoardWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startUpLoadsSettingsAndShowsTheTitleScreen();
    void windowIsFixedTitledAndCentred();
    void idleBoardIsPaintedFromTheScene();
    void dealtBoardIsPaintedFromTheScene();
    void unlitLampsShowOnTheSignalsBlackStripes();
    void newestCardOfAPileIsPaintedInFront();
    void onlyChangedControlsAreRepainted();
    void fieldPressReachesTheEngineWithItsButton_data();
    void fieldPressReachesTheEngineWithItsButton();
    void pressesReachOnlyCardsHandsAndCounts_data();
    void pressesReachOnlyCardsHandsAndCounts();
    void enterPressesStartOnlyWhileItIsTheDefault();
    void bothEnterKeysDeclareIsseInPlay_data();
    void bothEnterKeysDeclareIsseInPlay();
    void plainKeysNeverReachTheStartButton();
    void slotKeysPlayAKeyboardSide();
    void gameMenuStatesChangeOnlyWhenItOpens();
    void stopShortcutWorksBeforeTheMenuWasEverOpened();
    void startShortcutRestartsARunningMatch();
    void levelItemSetsTheLevelAndSavesAtOnce();
    void playsByTheSettingsRecordItIsGiven();
    void optionsScoresAndHowToPlayUseTheirServices();
    void closeBoxExitAndUnloadReleaseTheHelpViewer();
    void aboutBoxShowsVersionAndReleasesHelpOnOk();
    void masterClockKeepsRunningUnderAModalBox();
    void matchSoundsAndScoresReachTheirServices();
    void aWinIsCountedOnceBehindItsSoundErrorBox_data();
    void aWinIsCountedOnceBehindItsSoundErrorBox();
    void theBoardIsPaintedBeforeTheSoundErrorBoxOpens();
    void zoomScalesTheBoardButNotTheScene_data();
    void zoomScalesTheBoardButNotTheScene();
    void zoomedPicturesAreDrawnForTheirPixels_data();
    void zoomedPicturesAreDrawnForTheirPixels();
    void viewMenuZoomsTheWindowAndRemembersIt();
    void keyCapsShowForKeyboardSidesOnly_data();
    void keyCapsShowForKeyboardSidesOnly();
    void keyCapsItemSwitchesThemAndRemembersIt();
};

void BoardWindowTest::startUpLoadsSettingsAndShowsTheTitleScreen() {
    Harness h([](GameSettings& s) { s.Skill = 2; });
    const GameSettings& s = h.table().settings;
    QCOMPARE(h.fakes.storage.loads, 1);
    QCOMPARE(s.Skill, 2);
    const std::string stem = (QCoreApplication::applicationDirPath() + "/" +
                              QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
                                 .toStdString();
    QCOMPARE(s.HelpPath, stem + ".html");
    QCOMPARE(s.IniPath, stem + ".INI");
    QCOMPARE(s.WaveDevices, 1);
    QCOMPARE(h.match().State, StateIdle);
    QVERIFY(h.scene().IsShown(TitlePic));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(h.scene().IsShown(TePic(i)));
    }
    QVERIFY(!h.scene().IsShown(BaPic(0)));
    QVERIFY(!h.window->MasterClockRunning());
    QVERIFY(h.scene().StartIsDefault());
    QCOMPARE(h.startButton()->geometry(), QRect(252, 272, 125, 25));
    QVERIFY(!h.startButton()->isHidden());
    QVERIFY(h.startButton()->isDefault());
    QCOMPARE(h.startButton()->text(), QStringLiteral("スタート"));
    // Font sizes follow the screen's resolution.
    const double twips = 1440.0 / h.window->logicalDpiX();
    QCOMPARE(h.scene().CountFontPoints(), static_cast<int>(40 * twips / 15));
    QCOMPARE(h.startButton()->font().pointSize(), static_cast<int>(14 * twips / 15));
}

void BoardWindowTest::windowIsFixedTitledAndCentred() {
    Harness h;
    h.ShowActive();
    BoardWindow& w = *h.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("ゾルカ"));
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(h.view()->size(), QSize(634, 436));
    QCOMPARE(w.centralWidget(), h.view());
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.size(), QSize(634, 436 + w.menuBar()->height()));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Centred; on a screen too small for it, at the top left.
    const QRect screen = w.screen()->geometry();
    const QRect frame = w.frameGeometry();
    const auto expected = [](int screenStart, int screenSize, int size) {
        return screenStart + std::max(0, (screenSize - size) / 2);
    };
    QCOMPARE(frame.left(), expected(screen.left(), screen.width(), frame.width()));
    QCOMPARE(frame.top(), expected(screen.top(), screen.height(), frame.height()));
}

void BoardWindowTest::idleBoardIsPaintedFromTheScene() {
    Harness h;
    const Painted board(h.view());
    QVERIFY(IsBoardGreen(board.At(2, 2)));
    QVERIFY(IsBoardGreen(board.At(317, 420)));
    QVERIFY(AnyPixelIn(board, h.scene().BoundsOnBoard(TitlePic), IsYellow));
    // Both hand piles as card backs, the back image peeking out above the front one.
    QVERIFY(IsBlueBack(board.At(40 + 20, 312 + 30)));
    QVERIFY(IsBlueBack(board.At(504 + 20, 24 + 30)));
    QVERIFY(IsWhite(board.At(48 + 35, 304 + 2)));
    // Nothing where the field cards will lie.
    QVERIFY(IsBoardGreen(board.At(144 + 35, 312 + 3)));
}

void BoardWindowTest::dealtBoardIsPaintedFromTheScene() {
    Harness h;
    h.window->Menus().start->trigger();
    h.window->ShowChanges();
    const Painted board(h.view());
    for (int i = 0; i < 8; ++i) {
        const Rect r = h.scene().BoundsOnBoard(BaPic(i));
        QVERIFY2(IsWhite(board.At(r.left + 35, r.top + 3)), qPrintable(QString::number(i)));
    }
    // The counts are white on the backs, the signal shows with its lamps off.
    QVERIFY(AnyPixelIn(board, h.scene().BoundsOnBoard(TeTxt(0)), IsWhite));
    QVERIFY(AnyPixelIn(board, h.scene().BoundsOnBoard(SigBackPic), IsYellow));
    const Rect lamp = h.scene().BoundsOnBoard(SigColor(2));
    QCOMPARE(board.At(lamp.left + 8, lamp.top + 8), QColor(0, 0, 0));
    QVERIFY(!h.scene().IsShown(TitlePic));
    QVERIFY(IsBoardGreen(board.At(312, 150)));

    h.fakes.clock.Advance(kCountdownStepTime);
    h.Tick();
    QCOMPARE(Painted(h.view()).At(lamp.left + 8, lamp.top + 8), QColor(0, 255, 0));
}

// Each lamp has a socket of its own: where an unlit lamp lies over a black stripe, its edge
// still stands out, so the signal reads as three lamps and not as a striped bar.
void BoardWindowTest::unlitLampsShowOnTheSignalsBlackStripes() {
    Harness h;
    h.window->Menus().start->trigger();
    h.window->ShowChanges();
    const Painted board(h.view());
    const QImage stripes = h.view()->Art().PictureFor(Picture::SignalStripes).toImage();
    const qreal ratio = stripes.devicePixelRatio();
    const Rect signal = h.scene().BoundsOnBoard(SigBackPic);
    const auto luminance = [](const QColor& c) {
        return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
    };
    for (int lamp = 0; lamp < 3; ++lamp) {
        const Rect r = h.scene().BoundsOnBoard(SigColor(lamp));
        QCOMPARE(board.At(r.left + r.width / 2, r.top + r.height / 2), QColor(0, 0, 0));
        // Points on the lamp's edge, one degree apart, where the stripe behind it is black.
        int overBlack = 0;
        for (int degree = 0; degree < 360; ++degree) {
            const double angle = degree * std::numbers::pi / 180.0;
            const double x = r.left + r.width / 2.0 + 7.0 * std::cos(angle);
            const double y = r.top + r.height / 2.0 + 7.0 * std::sin(angle);
            const QColor behind = stripes.pixelColor(static_cast<int>((x - signal.left) * ratio),
                                                     static_cast<int>((y - signal.top) * ratio));
            if (luminance(behind) > 0.05) {
                continue;
            }
            ++overBlack;
            const QColor shown =
                board.image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
            QVERIFY2(luminance(shown) > 0.3, qPrintable(QStringLiteral("lamp %1 at %2 degrees: %3")
                                                            .arg(lamp)
                                                            .arg(degree)
                                                            .arg(shown.name())));
        }
        QVERIFY(overBlack > 30);
    }
}

void BoardWindowTest::newestCardOfAPileIsPaintedInFront() {
    Harness h;
    // The ace of spades at the pile's top image, a back over it at the left image.
    h.scene().ShowCard(DaiPic(0), 1);
    h.scene().ShowCard(DaiPic(1), 0);
    h.scene().BringToFront(DaiPic(1));
    h.window->ShowChanges();
    QVERIFY(IsBlueBack(Painted(h.view()).At(150, 200)));
    h.scene().BringToFront(DaiPic(0));
    h.window->ShowChanges();
    QVERIFY(IsWhite(Painted(h.view()).At(150, 200)));
}

namespace {

class PaintRecorder : public QObject {
  public:
    QRegion painted;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

}  // namespace

void BoardWindowTest::onlyChangedControlsAreRepainted() {
    Harness h;
    h.ShowActive();
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    h.view()->installEventFilter(&recorder);
    h.scene().SetVisible(FoulPic(0), true);
    h.window->ShowChanges();
    QTRY_VERIFY(!recorder.painted.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(recorder.painted, QRegion(288, 248, 48, 48));
}

void BoardWindowTest::fieldPressReachesTheEngineWithItsButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("played");
    // With Right on, the left button aims at the left pile and any other at the right.
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
}

void BoardWindowTest::fieldPressReachesTheEngineWithItsButton() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, played);
    Harness h([](GameSettings& s) { s.Right = kFlagOn; });
    h.ShowActive();
    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 2);
    h.Click(BaPic(2), button);
    if (played) {
        QCOMPARE(h.match().PileTop[0], CardCode{19});
        QCOMPARE(h.match().FieldCard[0][2], kNoCard);
        QVERIFY(!h.scene().IsShown(BaPic(2)));
        QCOMPARE(h.match().FoulUntil[0], Tick{0});
    } else {
        QCOMPARE(h.match().PileTop, (std::array<CardCode, 2>{5, 30}));
        QCOMPARE(h.match().FieldCard[0][2], CardCode{19});
        QVERIFY(h.match().FoulUntil[0] != 0);
        QVERIFY(h.scene().IsShown(FoulPic(0)));
    }
}

void BoardWindowTest::pressesReachOnlyCardsHandsAndCounts_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<bool>("stamps");
    QTest::newRow("upper field card of the computer") << BaPic(6) << true;
    QTest::newRow("computer's hand pile") << TePic(2) << true;
    QTest::newRow("lower count label") << TeTxt(0) << true;
    QTest::newRow("centre pile") << DaiPic(0) << false;
    QTest::newRow("go-mark at the hand") << GoTePic(0) << false;
    QTest::newRow("go-mark at the field") << GoBaPic(1) << false;
    QTest::newRow("foul mark") << FoulPic(1) << false;
    QTest::newRow("signal") << SigBackPic << false;
    QTest::newRow("signal lamp") << SigColor(1) << false;
    QTest::newRow("title") << TitlePic << false;
    QTest::newRow("result picture") << MsgWinPic << false;
}

void BoardWindowTest::pressesReachOnlyCardsHandsAndCounts() {
    QFETCH(int, control);
    QFETCH(bool, stamps);
    Harness h;
    h.ShowActive();
    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 0);  // no stalemate: an isse declaration changes nothing
    if (!h.scene().IsShown(control)) {
        const int shown =
            h.scene().At(control).parent >= 0 ? h.scene().At(control).parent : control;
        h.scene().SetVisible(shown, true);
        h.scene().SetVisible(control, true);
        if (control == MsgWinPic) {
            h.scene().MoveControl(MsgWinPic, 276, 264, true);
        }
        h.scene().BringToFront(shown);
        h.window->ShowChanges();
    }
    const Match before = h.match();
    h.match().LastAction = 0;
    h.fakes.clock.Advance(7);
    h.Click(control);
    QCOMPARE(h.match().LastAction, stamps ? h.fakes.clock.Now() : Tick{0});
    QCOMPARE(h.match().FieldCard, before.FieldCard);
    QCOMPARE(h.match().PileTop, before.PileTop);
    QCOMPARE(h.match().FoulUntil, before.FoulUntil);
}

void BoardWindowTest::enterPressesStartOnlyWhileItIsTheDefault() {
    Harness h;
    h.ShowActive();
    QTest::keyClick(h.window.get(), Qt::Key_Return);
    QCOMPARE(h.match().State, StateCountdown);
    QVERIFY(h.window->MasterClockRunning());
    QVERIFY(h.startButton()->isHidden());
    QVERIFY(!h.startButton()->isDefault());

    // During a match Enter is the isse key: it is stamped, and starts nothing.
    for (int step = 0; step < 4; ++step) {
        h.fakes.clock.Advance(kCountdownStepTime);
        h.Tick();
    }
    // A card that fits a pile: no stalemate, so the isse declaration is refused.
    h.PutSixOfHeartsInSlot(0, 0);
    const auto piles = h.match().PileTop;
    h.match().LastAction = 0;
    h.fakes.clock.Advance(3);
    QTest::keyClick(h.view(), Qt::Key_Return);
    QCOMPARE(h.match().State, StatePlaying);
    QCOMPARE(h.match().PileTop, piles);
    QCOMPARE(h.match().LastAction, h.fakes.clock.Now());

    // On the result screen the keypad's Enter starts the next match too.
    h.window->Menus().stop->trigger();
    h.table().scene.PlaceStartButton(true, true);
    h.window->ShowChanges();
    QCOMPARE(h.startButton()->geometry().topLeft(), QPoint(252, 204));
    QTest::keyClick(h.window.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(h.match().State, StateCountdown);
}

void BoardWindowTest::bothEnterKeysDeclareIsseInPlay_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << Qt::KeyboardModifiers() << int{Qt::Key_Return};
    QTest::newRow("keypad Enter") << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << int{Qt::Key_Enter};
}

// With the default settings Enter is the isse key: at a stalemate either Enter key declares
// the flip for the person, and the countdown starts.
void BoardWindowTest::bothEnterKeysDeclareIsseInPlay() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, key);
    Harness h;
    h.ShowActive();
    h.StartAndPlay();
    // Nines on both fields, a 4 and a queen on the piles: nothing fits, the hands are full.
    Match& m = h.match();
    for (auto& side : m.FieldCard) {
        side.fill(9);
    }
    m.PileTop = {4, 12};
    QVERIFY(IsStalemate(h.table()));
    QTest::keyClick(h.view(), static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(m.FlipChoice[0], FlipFromHand);
    QCOMPARE(m.State, StateCountdown);
}

void BoardWindowTest::plainKeysNeverReachTheStartButton() {
    Harness h;
    h.ShowActive();
    h.startButton()->setFocus();
    QVERIFY(h.startButton()->hasFocus());
    // Space would click a focused push button.
    QTest::keyClick(h.startButton(), Qt::Key_Space);
    QTest::keyClick(h.startButton(), Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(h.match().State, StateIdle);
    QVERIFY(!h.window->MasterClockRunning());
}

void BoardWindowTest::slotKeysPlayAKeyboardSide() {
    Harness h([](GameSettings& s) { s.Device[0] = DeviceKeybd; });
    h.ShowActive();
    h.StartAndPlay();
    // The lower side's keys are J, K, L and ';'; Shift does not matter.
    h.PutSixOfHeartsInSlot(0, 3);
    QTest::keyClick(h.view(), Qt::Key_Colon, Qt::ShiftModifier);
    QCOMPARE(h.match().PileTop[0], CardCode{19});
    QCOMPARE(h.match().FieldCard[0][3], kNoCard);
    h.PutSixOfHeartsInSlot(0, 0);
    QTest::keyClick(h.view(), Qt::Key_J);
    QCOMPARE(h.match().PileTop[0], CardCode{19});
    QCOMPARE(h.match().FieldCard[0][0], kNoCard);
}

void BoardWindowTest::gameMenuStatesChangeOnlyWhenItOpens() {
    Harness h([](GameSettings& s) { s.Skill = 1; });
    h.ShowActive();
    const GameMenus& menus = h.window->Menus();
    const auto openAndClose = [&] {
        QTest::keyClick(h.window.get(), Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(menus.game->isVisible());
        menus.game->hide();
    };
    for (QAction* item : {menus.start, menus.stop, menus.setup, menus.score, menus.exit,
                          menus.skill[0], menus.skill[1], menus.skill[2]}) {
        QVERIFY(item->isEnabled());
    }

    openAndClose();
    QVERIFY(!menus.stop->isEnabled());
    QVERIFY(menus.setup->isEnabled());
    QVERIFY(menus.skill[1]->isChecked());
    QVERIFY(!menus.skill[0]->isChecked() && !menus.skill[2]->isChecked());

    // A running match does not change the items until the menu opens again: Stop stays
    // greyed out and its shortcut does nothing.
    QTest::keyClick(h.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.match().State, StateCountdown);
    QVERIFY(!menus.stop->isEnabled());
    QTest::keyClick(h.window.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(h.match().State, StateCountdown);

    openAndClose();
    QVERIFY(menus.stop->isEnabled());
    QVERIFY(!menus.setup->isEnabled());
    for (QAction* level : menus.skill) {
        QVERIFY(!level->isEnabled());
    }
    QVERIFY(menus.start->isEnabled() && menus.score->isEnabled() && menus.exit->isEnabled());
    QTest::keyClick(h.window.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(h.match().State, StateIdle);
    QVERIFY(!h.window->MasterClockRunning());
    QVERIFY(h.scene().IsShown(TitlePic));
    QCOMPARE(h.startButton()->geometry().topLeft(), QPoint(252, 272));
}

void BoardWindowTest::stopShortcutWorksBeforeTheMenuWasEverOpened() {
    Harness h;
    h.ShowActive();
    QTest::keyClick(h.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.match().State, StateCountdown);
    QTest::keyClick(h.window.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(h.match().State, StateIdle);
    QVERIFY(!h.window->MasterClockRunning());
}

void BoardWindowTest::startShortcutRestartsARunningMatch() {
    Harness h;
    h.ShowActive();
    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 0);
    h.Click(BaPic(0));
    QCOMPARE(h.match().FieldCount[0], 3);
    QTest::keyClick(h.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.match().State, StateCountdown);
    QCOMPARE(h.match().CountdownStep, 3);
    QCOMPARE(h.match().FieldCount[0], 4);
    QVERIFY(h.scene().IsShown(BaPic(0)));
    QVERIFY(!h.scene().IsShown(DaiPic(0)));
    QVERIFY(h.window->MasterClockRunning());
    QCOMPARE(h.fakes.storage.scoreSaves, 0);
}

void BoardWindowTest::levelItemSetsTheLevelAndSavesAtOnce() {
    Harness h;
    h.window->Menus().skill[2]->trigger();
    QCOMPARE(h.table().settings.Skill, 2);
    QCOMPARE(h.fakes.storage.savedSetups.size(), std::size_t{1});
    QCOMPARE(h.fakes.storage.savedSetups[0].Skill, 2);
}

// The Options and Scores dialogs edit the same record as the window: what the window
// writes is in it, and what is changed in it from outside the window plays by.
void BoardWindowTest::playsByTheSettingsRecordItIsGiven() {
    Harness h;
    h.ShowActive();
    h.window->Menus().skill[1]->trigger();
    QCOMPARE(h.fakes.settings.Skill, 1);

    h.fakes.settings.Skill = 2;
    QTest::keyClick(h.window.get(), Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(h.window->Menus().game->isVisible());
    h.window->Menus().game->hide();
    QVERIFY(h.window->Menus().skill[2]->isChecked());
}

void BoardWindowTest::optionsScoresAndHowToPlayUseTheirServices() {
    Harness h;
    const GameMenus& menus = h.window->Menus();
    menus.setup->trigger();
    menus.score->trigger();
    QCOMPARE(h.fakes.dialogs.options, 1);
    QCOMPARE(h.fakes.dialogs.scores, 1);

    menus.howto->trigger();
    QCOMPARE(h.fakes.help.shown, std::vector<std::string>{h.table().settings.HelpPath});
    QVERIFY(h.fakes.boxes.shown.empty());
    h.fakes.help.showAnswer = false;
    menus.howto->trigger();
    QCOMPARE(h.fakes.boxes.shown, std::vector<std::string>{"ヘルプエラー"});
    QCOMPARE(h.match().State, StateIdle);
}

void BoardWindowTest::closeBoxExitAndUnloadReleaseTheHelpViewer() {
    {
        Harness h;
        h.ShowActive();
        h.StartAndPlay();
        h.fakes.help.releaseAnswer = false;
        QVERIFY(EndsTheProgram([&] { h.window->close(); }));
        QCOMPARE(h.fakes.help.released, std::vector<std::string>{h.table().settings.HelpPath});
        QCOMPARE(h.fakes.boxes.shown, std::vector<std::string>{"ヘルプエラー"});
        QVERIFY(!h.window->MasterClockRunning());
        QVERIFY(!h.window->isVisible());
        QCOMPARE(h.fakes.storage.scoreSaves, 0);
    }
    {
        Harness h;
        h.ShowActive();
        QVERIFY(EndsTheProgram(
            [&] { QTest::keyClick(h.window.get(), Qt::Key_E, Qt::ControlModifier); }));
        QCOMPARE(h.fakes.help.released.size(), std::size_t{1});
        QVERIFY(h.fakes.boxes.shown.empty());
    }
    {
        // Unloaded without a close request, the window still lets the help viewer go.
        Harness h;
        const std::string helpPath = h.table().settings.HelpPath;
        h.window.reset();
        QCOMPARE(h.fakes.help.released, std::vector<std::string>{helpPath});
    }
}

void BoardWindowTest::aboutBoxShowsVersionAndReleasesHelpOnOk() {
    Harness h;
    h.ShowActive();
    QString title;
    QString version;
    QRect versionPlace;
    QRect okPlace;
    QRect iconPlace;
    bool fixed = false;
    bool okIsDefault = false;
    QColor background;
    QPoint place;
    QPoint centred;
    WhileModal([&](QWidget* box) {
        title = box->windowTitle();
        // In the middle of its screen, as every window of the game.
        const QRect screen = box->screen()->geometry();
        const QSize frame = box->frameGeometry().size();
        place = box->frameGeometry().topLeft();
        centred = screen.topLeft() + QPoint(std::max(0, (screen.width() - frame.width()) / 2),
                                            std::max(0, (screen.height() - frame.height()) / 2));
        auto* label = box->findChild<QLabel*>(QStringLiteral("VerTxt"));
        version = label->text();
        versionPlace = label->geometry();
        iconPlace = box->findChild<QLabel*>(QStringLiteral("Image1"))->geometry();
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("CmdOK"));
        okPlace = ok->geometry();
        okIsDefault = ok->isDefault();
        fixed = box->minimumSize() == box->maximumSize();
        background = box->palette().color(QPalette::Window);
        QTest::keyClick(box, Qt::Key_Escape);  // does not end the box
        QTimer::singleShot(0, ok, [ok] { ok->click(); });
    });
    h.window->Menus().about->trigger();
    QCOMPARE(title, QStringLiteral("バージョン情報"));
    QCOMPARE(version, QStringLiteral("ゾルカ V2.0"));
    QCOMPARE(versionPlace, QRect(80, 16, 113, 17));
    QCOMPARE(iconPlace, QRect(16, 8, 32, 32));
    QCOMPARE(okPlace.size(), QSize(97, 33));
    QVERIFY(okIsDefault);
    QVERIFY(fixed);
    QCOMPARE(background, QColor(192, 192, 192));
    QCOMPARE(place, centred);
    QCOMPARE(h.fakes.help.released, std::vector<std::string>{h.table().settings.HelpPath});
    QVERIFY(h.fakes.boxes.shown.empty());
}

void BoardWindowTest::masterClockKeepsRunningUnderAModalBox() {
    Harness h;
    h.ShowActive();
    h.window->Menus().start->trigger();
    int stepUnderTheBox = 0;
    WhileModal([&](QWidget* box) {
        h.fakes.clock.Advance(kCountdownStepTime);
        auto* poll = new QTimer(box);
        QObject::connect(poll, &QTimer::timeout, box, [&, box] {
            if (h.match().CountdownStep != 3) {
                stepUnderTheBox = h.match().CountdownStep;
                box->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
            }
        });
        poll->start(10);
    });
    h.window->Menus().about->trigger();
    QCOMPARE(stepUnderTheBox, 2);
}

void BoardWindowTest::matchSoundsAndScoresReachTheirServices() {
    Harness h;
    h.window->Menus().start->trigger();
    h.fakes.clock.Advance(kCountdownStepTime);
    h.Tick();
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    QCOMPARE(h.fakes.wave.played, std::vector<std::string>{dir + "/Issenose.wav"});

    // Two computer sides play a whole match; its end is saved and shown.
    h.table().settings.Device = {DevicePaso, DevicePaso};
    for (int i = 0; i < 200000 && h.match().State != StateIdle; ++i) {
        h.fakes.clock.Advance(kMasterClockPeriod);
        h.Tick();
    }
    QCOMPARE(h.match().State, StateIdle);
    QCOMPARE(h.fakes.storage.scoreSaves, 1);
    QCOMPARE(h.startButton()->geometry().topLeft(), QPoint(252, 204));
    QVERIFY(!h.startButton()->isHidden());
    const Painted board(h.view());
    bool resultShown = false;
    for (int result : {MsgWinPic, MsgLosePic, MsgDrawPic}) {
        if (h.scene().IsShown(result)) {
            resultShown = true;
            QVERIFY(AnyPixelIn(board, h.scene().BoundsOnBoard(result), IsYellow));
        }
    }
    QVERIFY(resultShown);
}

void BoardWindowTest::aWinIsCountedOnceBehindItsSoundErrorBox_data() {
    QTest::addColumn<int>("device");
    QTest::newRow("by mouse") << int{DeviceMouse};
    QTest::newRow("by key") << int{DeviceKeybd};
}

// The real window, its real 50 ms clock and a real message box: the clock ticks on while the
// box of the failed win sound is open, and the win is still shown, counted and saved once.
void BoardWindowTest::aWinIsCountedOnceBehindItsSoundErrorBox() {
    QFETCH(int, device);
    PlainMessageBoxes realBoxes;
    Harness h([device](GameSettings& s) { s.Device = {device, DevicePaso}; }, &realBoxes);
    h.ShowActive();
    h.StartAndPlay();
    QVERIFY(h.window->MasterClockRunning());
    // The lower side's last card is the 6 of hearts in slot 0; the computer's 7 of hearts
    // would fit it once it lies on the pile, and the computer may move at once.
    Match& m = h.match();
    for (int slot = 1; slot < 4; ++slot) {
        m.FieldCard[0][static_cast<std::size_t>(slot)] = kNoCard;
        h.scene().SetVisible(BaPic(slot), false);
    }
    m.FieldCount[0] = 1;
    m.HandCount[0] = 0;
    m.FieldCard[1][0] = 20;
    h.scene().ShowCard(BaPic(4), 20);
    m.ThinkDue[1] = 0;
    h.PutSixOfHeartsInSlot(0, 0);
    h.fakes.wave.playAnswer = false;

    const BoxCloser closer(400);  // eight ticks of the clock
    if (device == DeviceMouse) {
        h.Click(BaPic(0));
    } else {
        QTest::keyClick(h.view(), Qt::Key_J);
    }
    QCOMPARE(closer.Texts(), QStringList{QStringLiteral("サウンド・エラー")});
    const ScoreTally& tally = CurrentTally(h.table().settings);
    QCOMPARE(tally.Win, 1);
    QCOMPARE(tally.Lose + tally.Draw, 0);
    QCOMPARE(h.fakes.storage.scoreSaves, 1);
    QCOMPARE(h.match().State, StateIdle);
    QCOMPARE(h.match().PileTop[0], CardCode{19});
    QCOMPARE(h.match().FieldCard[1][0], CardCode{20});
    QVERIFY(h.scene().IsShown(MsgWinPic));
}

// The countdown sound fails as the first lamp lights: the box must not open over a board
// that still shows the lamp unlit.
void BoardWindowTest::theBoardIsPaintedBeforeTheSoundErrorBoxOpens() {
    Harness h;
    h.ShowActive();
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    QCOMPARE(h.window->backingStore()->paintDevice()->devType(), int{QInternal::Image});
    h.window->Menus().start->trigger();
    h.window->ShowChanges();
    QCoreApplication::processEvents();
    const Rect lamp = h.scene().BoundsOnBoard(SigColor(2));
    const QPoint centre(lamp.left + lamp.width / 2, lamp.top + lamp.height / 2);
    QCOMPARE(OnScreen(*h.window).At(centre.x(), centre.y()), QColor(0, 0, 0));

    h.fakes.wave.playAnswer = false;
    QColor lampUnderTheBox;
    h.fakes.boxes.onShow = [&] {
        lampUnderTheBox = OnScreen(*h.window).At(centre.x(), centre.y());
    };
    h.fakes.clock.Advance(kCountdownStepTime);
    h.Tick();
    QCOMPARE(h.fakes.boxes.shown, std::vector<std::string>{"サウンド・エラー"});
    QCOMPARE(lampUnderTheBox, QColor(0, 255, 0));
}

void BoardWindowTest::zoomScalesTheBoardButNotTheScene_data() {
    QTest::addColumn<int>("zoom");
    for (int zoom : kZoomSteps) {
        QTest::newRow(qPrintable(QString::number(zoom))) << zoom;
    }
}

void BoardWindowTest::zoomScalesTheBoardButNotTheScene() {
    QFETCH(int, zoom);
    Harness plain;
    Harness h([zoom](GameSettings& s) { s.Zoom = zoom; });
    const auto scaled = [zoom](int boardPixels) { return boardPixels * zoom / 100; };
    // A size of half a pixel is rounded up to cover it.
    const auto scaledUp = [zoom](int boardPixels) { return (boardPixels * zoom + 99) / 100; };
    // Every place the game computes stays in board pixels.
    for (int c = 0; c < kControlCount; ++c) {
        QCOMPARE(h.scene().BoundsOnBoard(c), plain.scene().BoundsOnBoard(c));
        QCOMPARE(h.scene().IsShown(c), plain.scene().IsShown(c));
    }
    QCOMPARE(h.scene().StartFontPoints(), plain.scene().StartFontPoints());
    QCOMPARE(h.view()->size(), QSize(scaled(634), scaled(436)));
    QCOMPARE(h.window->size(), QSize(scaled(634), scaled(436) + h.window->menuBar()->height()));
    QCOMPARE(h.startButton()->geometry(),
             QRect(scaled(252), scaled(272), scaledUp(125), scaledUp(25)));
    QCOMPARE(h.startButton()->font().pointSizeF(),
             plain.startButton()->font().pointSizeF() * zoom / 100);

    // A press where a card is drawn plays that card.
    h.ShowActive();
    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 2);
    const QPoint onBoard = h.PointOn(BaPic(2));
    QTest::mouseClick(h.view(), Qt::LeftButton, {},
                      QPoint(scaled(onBoard.x()), scaled(onBoard.y())));
    QCOMPARE(h.match().PileTop[0], CardCode{19});
    QCOMPARE(h.match().FieldCard[0][2], kNoCard);
    // And the last zoomed pixel of a card still belongs to it, the next one to the board.
    h.PutSixOfHeartsInSlot(0, 3);
    const Rect slot3 = h.scene().BoundsOnBoard(BaPic(3));
    const int firstOutside = scaledUp(slot3.left + slot3.width);
    QTest::mouseClick(h.view(), Qt::RightButton, {}, QPoint(firstOutside, scaled(slot3.top) + 5));
    QCOMPARE(h.match().FieldCard[0][3], CardCode{19});
    QCOMPARE(h.match().FoulUntil[0], Tick{0});
    QTest::mouseClick(h.view(), Qt::LeftButton, {},
                      QPoint(firstOutside - 1, scaled(slot3.top) + 5));
    QCOMPARE(h.match().FieldCard[0][3], kNoCard);
}

void BoardWindowTest::zoomedPicturesAreDrawnForTheirPixels_data() {
    QTest::addColumn<int>("zoom");
    QTest::newRow("150") << 150;
    QTest::newRow("200") << 200;
}

// Each card on a zoomed board is pixel for pixel the card drawn for the zoomed pixel ratio,
// not a smaller picture stretched.
void BoardWindowTest::zoomedPicturesAreDrawnForTheirPixels() {
    QFETCH(int, zoom);
    Harness h([zoom](GameSettings& s) { s.Zoom = zoom; });
    h.window->Menus().start->trigger();
    h.window->ShowChanges();
    const QImage board = h.view()->grab().toImage();
    const qreal ratio = board.devicePixelRatio() * zoom / 100;
    QCOMPARE(h.view()->Art().Ratio(), ratio);
    const CardArt reference(ratio);
    for (int i = 0; i < 8; ++i) {
        const CardCode code =
            h.match().FieldCard[static_cast<std::size_t>(i / 4)][static_cast<std::size_t>(i % 4)];
        const QImage card = reference.Card(code).toImage();
        const Rect r = h.scene().BoundsOnBoard(BaPic(i));
        const QPoint origin(static_cast<int>(r.left * ratio), static_cast<int>(r.top * ratio));
        int compared = 0;
        for (int y = 0; y < static_cast<int>(r.height * ratio); ++y) {
            for (int x = 0; x < static_cast<int>(r.width * ratio); ++x) {
                const QColor want = card.pixelColor(x, y);
                if (want.alpha() != 255) {
                    continue;  // the rounded corners show the board through
                }
                ++compared;
                if (board.pixelColor(origin + QPoint(x, y)) != want) {
                    QFAIL(qPrintable(
                        QStringLiteral("card %1 differs at %2, %3").arg(i).arg(x).arg(y)));
                }
            }
        }
        QVERIFY(compared > r.width * r.height * ratio * ratio * 0.9);
    }
}

void BoardWindowTest::viewMenuZoomsTheWindowAndRemembersIt() {
    Harness h;
    h.ShowActive();
    const GameMenus& menus = h.window->Menus();
    const QList<QAction*> bar = h.window->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->menu(), menus.game);
    QCOMPARE(bar[1]->menu(), menus.view);
    QCOMPARE(bar[2]->menu(), menus.help);
    QCOMPARE(menus.view->title(), QStringLiteral("表示(&V)"));

    const auto onScreen = [&] {
        const QRect screen = h.window->screen()->availableGeometry();
        const QRect frame = h.window->frameGeometry();
        return frame.left() >= screen.left() && frame.top() >= screen.top() &&
               (frame.right() <= screen.right() || frame.left() == screen.left()) &&
               (frame.bottom() <= screen.bottom() || frame.top() == screen.top());
    };
    menus.zoom[2]->trigger();
    QCOMPARE(h.table().settings.Zoom, 200);
    QCOMPARE(h.view()->size(), QSize(1268, 872));
    QTRY_COMPARE(h.window->size(), QSize(1268, 872 + h.window->menuBar()->height()));
    QVERIFY(onScreen());
    QVERIFY(menus.zoom[2]->isChecked() && !menus.zoom[0]->isChecked());
    QVERIFY(!menus.zoomIn->isEnabled() && menus.zoomOut->isEnabled());
    QCOMPARE(h.fakes.storage.savedViews.size(), std::size_t{1});
    QCOMPARE(h.fakes.storage.savedViews.back().Zoom, 200);
    QVERIFY(h.fakes.storage.savedSetups.empty());

    QTest::keyClick(h.window.get(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(h.table().settings.Zoom, 150);
    QTRY_COMPARE(h.view()->size(), QSize(951, 654));
    QVERIFY(onScreen());
    QTest::keyClick(h.window.get(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(h.table().settings.Zoom, 100);
    QVERIFY(!menus.zoomOut->isEnabled());
    QTest::keyClick(h.window.get(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(h.table().settings.Zoom, 150);
    QCOMPARE(h.fakes.storage.savedViews.size(), std::size_t{4});
    QVERIFY(h.fakes.storage.savedSetups.empty());
    // A zoom the board already has saves nothing.
    menus.zoom[1]->trigger();
    QCOMPARE(h.fakes.storage.savedViews.size(), std::size_t{4});
}

void BoardWindowTest::keyCapsShowForKeyboardSidesOnly_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("zoom");
    QTest::newRow("lower keyboard") << DeviceKeybd << DevicePaso << 100;
    QTest::newRow("upper keyboard") << DeviceMouse << DeviceKeybd << 100;
    QTest::newRow("both keyboards at 150 %") << DeviceKeybd << DeviceKeybd << 150;
    QTest::newRow("mouse and computer") << DeviceMouse << DevicePaso << 100;
    QTest::newRow("two computers at 200 %") << DevicePaso << DevicePaso << 200;
}

// A cap shows its ivory face at its place beside each card and pile of a keyboard side; the
// same places stay board green for the other sides.
void BoardWindowTest::keyCapsShowForKeyboardSidesOnly() {
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(int, zoom);
    Harness h([&](GameSettings& s) {
        s.Device = {lower, upper};
        s.Zoom = zoom;
    });
    GameSettings everyKeyboard = h.table().settings;
    everyKeyboard.Device = {DeviceKeybd, DeviceKeybd};
    const QImage board = h.view()->grab().toImage();
    const qreal ratio = board.devicePixelRatio() * zoom / 100;
    const auto at = [&](int x, int y) {
        return board.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    };
    int shown = 0;
    for (const KeyCap& cap : KeyCaps(everyKeyboard)) {
        const Rect place = h.view()->KeyCapPlace(cap);
        const QColor face = at(place.left + 2, place.top + 3);
        const QColor middle = at(cap.centreX, place.top + place.height / 2);
        const bool keyboard = (cap.side == 0 ? lower : upper) == DeviceKeybd;
        const QString what = QStringLiteral("side %1 slot %2").arg(cap.side).arg(cap.slot);
        if (keyboard) {
            ++shown;
            QVERIFY2(face.red() > 230 && face.green() > 225 && face.blue() > 200, qPrintable(what));
            QVERIFY2(!IsBoardGreen(middle), qPrintable(what));
        } else {
            QVERIFY2(IsBoardGreen(face) && IsBoardGreen(middle), qPrintable(what));
        }
    }
    QCOMPARE(shown, 5 * ((lower == DeviceKeybd ? 1 : 0) + (upper == DeviceKeybd ? 1 : 0)));
}

void BoardWindowTest::keyCapsItemSwitchesThemAndRemembersIt() {
    Harness h([](GameSettings& s) { s.Device = {DeviceKeybd, DevicePaso}; });
    h.ShowActive();
    const GameMenus& menus = h.window->Menus();
    const auto openView = [&] {
        QTest::keyClick(h.window.get(), Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(menus.view->isVisible());
        menus.view->hide();
    };
    const KeyCap firstCap = KeyCaps(h.table().settings).front();
    const Rect place = h.view()->KeyCapPlace(firstCap);
    const auto capShown = [&] {
        return !IsBoardGreen(Painted(h.view()).At(place.left + 2, place.top + 3));
    };
    openView();
    QVERIFY(menus.keyCaps->isEnabled());
    QVERIFY(menus.keyCaps->isChecked());
    QVERIFY(capShown());

    menus.keyCaps->trigger();
    QCOMPARE(h.table().settings.KeyCaps, kFlagOff);
    QVERIFY(!capShown());
    QCOMPARE(h.fakes.storage.savedViews.size(), std::size_t{1});
    QCOMPARE(h.fakes.storage.savedViews.back().KeyCaps, kFlagOff);
    QVERIFY(h.fakes.storage.savedSetups.empty());
    menus.keyCaps->trigger();
    QVERIFY(capShown());

    // A side that leaves the keyboard takes its caps along once the Options dialog closes;
    // with no side at the keyboard the item is not offered.
    h.table().settings.Device[0] = DeviceMouse;
    menus.setup->trigger();
    QVERIFY(!capShown());
    openView();
    QVERIFY(!menus.keyCaps->isEnabled());
    QVERIFY(!menus.keyCaps->isChecked());
}

}  // namespace zoruka

QTEST_MAIN(zoruka::BoardWindowTest)
#include "board_window_test.moc"
