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
#include "tests/support/readable_text.h"
#include "tests/support/window_fakes.h"
#include "window/about_box.h"
#include "window/board_view.h"
#include "window/message_boxes.h"

namespace zoruka {
namespace {

// A window on fakes, with the settings the test gives in place of the settings file.
struct Harness : testing::WindowOnFakes {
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
    // A board point where the control is the top-most one.
    QPoint PointOn(int control) {
        const Rect r = Scene().BoundsOnBoard(control);
        for (int y = r.Top + r.Height / 2; y < r.Top + r.Height; ++y) {
            for (int x = r.Left + r.Width / 2; x < r.Left + r.Width; ++x) {
                if (Scene().ControlAt(x, y) == control) {
                    return {x, y};
                }
            }
        }
        return {-1, -1};
    }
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
void WhileModal(const std::function<void(QWidget*)>& inspect) {
    QTimer::singleShot(0, [inspect] { inspect(QApplication::activeModalWidget()); });
}

}  // namespace

class BoardWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startUpLoadsSettingsAndShowsTheTitleScreen();
    void windowIsResizableTitledAndCentred();
    void idleBoardIsPaintedFromTheScene();
    void dealtBoardIsPaintedFromTheScene();
    void handCountsCoverTheMedallion();
    void unlitLampsShowOnTheSignalsBlackStripes();
    void newestCardOfAPileIsPaintedInFront();
    void onlyChangedControlsAreRepainted();
    void aPressedMarkFramesItsCardUntilItIsTakenAway();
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
    void aboutBoxReadsUnderAnyDesktopColours_data();
    void aboutBoxReadsUnderAnyDesktopColours();
    void masterClockKeepsRunningUnderAModalBox();
    void matchSoundsAndScoresReachTheirServices();
    void theSoundOutputIsReadiedAtTheStartAndCountedOnce_data();
    void theSoundOutputIsReadiedAtTheStartAndCountedOnce();
    void aWinIsCountedOnceBehindItsSoundErrorBox_data();
    void aWinIsCountedOnceBehindItsSoundErrorBox();
    void theBoardIsPaintedBeforeTheSoundErrorBoxOpens();
    void zoomScalesTheBoardButNotTheScene_data();
    void zoomScalesTheBoardButNotTheScene();
    void zoomedPicturesAreDrawnForTheirPixels_data();
    void zoomedPicturesAreDrawnForTheirPixels();
    void viewMenuZoomsTheWindowAndRemembersIt();
    void aZoomTooLargeForTheScreenIsShownAsLargeAsFits();
    void aWindowSizedByHandScalesTheBoardToFit();
    void fullScreenFillsTheScreenAndIsRemembered();
    void fullScreenIsRestored();
    void keyCapsShowForKeyboardSidesOnly_data();
    void keyCapsShowForKeyboardSidesOnly();
    void keyCapsItemSwitchesThemAndRemembersIt();
};

void BoardWindowTest::startUpLoadsSettingsAndShowsTheTitleScreen() {
    Harness h([](GameSettings& s) { s.Skill = 2; });
    const GameSettings& s = h.MatchTable().Settings;
    QCOMPARE(h.Fakes.Storage.Loads, 1);
    QCOMPARE(s.Skill, 2);
    const std::string stem = (QCoreApplication::applicationDirPath() + "/" +
                              QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
                                 .toStdString();
    QCOMPARE(s.HelpPath, stem + ".html");
    QCOMPARE(s.IniPath, stem + ".INI");
    // Nothing of the sound output is touched before a match.
    QCOMPARE(h.Fakes.Wave.Prepares, 0);
    QCOMPARE(h.Fakes.Wave.Counts, 0);
    QCOMPARE(h.Record().State, StateIdle);
    QVERIFY(h.Scene().IsShown(TitlePic));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(h.Scene().IsShown(TePic(i)));
    }
    QVERIFY(!h.Scene().IsShown(BaPic(0)));
    QVERIFY(!h.Window->MasterClockRunning());
    QVERIFY(h.Scene().StartIsDefault());
    QCOMPARE(h.StartButton()->geometry(), QRect(252, 272, 125, 25));
    QVERIFY(!h.StartButton()->isHidden());
    QVERIFY(h.StartButton()->isDefault());
    QCOMPARE(h.StartButton()->text(), QStringLiteral("スタート"));
    // Font sizes follow the screen's resolution.
    const double twips = 1440.0 / h.Window->logicalDpiX();
    QCOMPARE(h.Scene().CountFontPoints(), static_cast<int>(40 * twips / 15));
    QCOMPARE(h.StartButton()->font().pointSize(), static_cast<int>(14 * twips / 15));
}

void BoardWindowTest::windowIsResizableTitledAndCentred() {
    Harness h;
    h.ShowActive();
    BoardWindow& w = *h.Window;
    QCOMPARE(w.windowTitle(), QStringLiteral("ゾルカ"));
    // The icon comes once the board is on the screen.
    QTRY_VERIFY(!w.windowIcon().isNull());
    QCOMPARE(h.Board()->size(), QSize(634, 436));
    QCOMPARE(w.centralWidget(), h.Board());
    QCOMPARE(w.size(), QSize(634, 436 + w.menuBar()->height()));
    // The player may size the window: down to a quarter of the board, up to the screen.
    QCOMPARE(h.Board()->minimumSize(), BoardView::BoardSizeAt(SmallestZoom));
    QVERIFY(w.maximumSize().width() >= 1366 && w.maximumSize().height() >= 768);
    QVERIFY(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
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
    const Painted board(h.Board());
    QVERIFY(IsBoardGreen(board.At(2, 2)));
    QVERIFY(IsBoardGreen(board.At(317, 420)));
    QVERIFY(AnyPixelIn(board, h.Scene().BoundsOnBoard(TitlePic), IsYellow));
    // Both hand piles as card backs, the back image peeking out above the front one.
    QVERIFY(IsBlueBack(board.At(40 + 20, 312 + 30)));
    QVERIFY(IsBlueBack(board.At(504 + 20, 24 + 30)));
    QVERIFY(IsWhite(board.At(48 + 35, 304 + 2)));
    // Nothing where the field cards will lie.
    QVERIFY(IsBoardGreen(board.At(144 + 35, 312 + 3)));
}

// A count stands on a plate of its own: one digit or two, the gold medallion of the card back
// no longer shows about the digits.
void BoardWindowTest::handCountsCoverTheMedallion() {
    const auto goldInMedallion = [](const Painted& board, const Rect& card) {
        // The medallion of the back, inside its rim.
        const Rect medallion{card.Left + 24, card.Top + 33, 22, 30};
        return AnyPixelIn(board, medallion, [](const QColor& c) {
            return c.red() > 200 && c.green() > 160 && c.blue() < 100;
        });
    };
    Harness h([](GameSettings& s) { s.Count = FlagOff; });
    h.StartAndPlay();
    const Rect lower = h.Scene().BoundsOnBoard(TePic(0));
    QVERIFY2(goldInMedallion(Painted(h.Board()), lower), "the back shows its medallion");
    for (const int count : {7, 22}) {
        h.Scene().UpdateHandDisplay(0, count, true);
        h.Window->ShowChanges();
        QVERIFY2(!goldInMedallion(Painted(h.Board()), lower), qPrintable(QString::number(count)));
    }
}

void BoardWindowTest::dealtBoardIsPaintedFromTheScene() {
    Harness h;
    h.Window->Menus().Start->trigger();
    h.Window->ShowChanges();
    const Painted board(h.Board());
    for (int i = 0; i < 8; ++i) {
        const Rect r = h.Scene().BoundsOnBoard(BaPic(i));
        QVERIFY2(IsWhite(board.At(r.Left + 35, r.Top + 3)), qPrintable(QString::number(i)));
    }
    // The counts are white on the backs, the signal shows with its lamps off.
    QVERIFY(AnyPixelIn(board, h.Scene().BoundsOnBoard(TeTxt(0)), IsWhite));
    QVERIFY(AnyPixelIn(board, h.Scene().BoundsOnBoard(SigBackPic), IsYellow));
    const Rect lamp = h.Scene().BoundsOnBoard(SigColor(2));
    QCOMPARE(board.At(lamp.Left + 8, lamp.Top + 8), QColor(0, 0, 0));
    QVERIFY(!h.Scene().IsShown(TitlePic));
    QVERIFY(IsBoardGreen(board.At(312, 150)));

    h.Fakes.Clock.Advance(CountdownStepTime);
    h.Tick();
    QCOMPARE(Painted(h.Board()).At(lamp.Left + 8, lamp.Top + 8), QColor(0, 255, 0));
}

// Each lamp has a socket of its own: where an unlit lamp lies over a black stripe, its edge
// still stands out, so the signal reads as three lamps and not as a striped bar.
void BoardWindowTest::unlitLampsShowOnTheSignalsBlackStripes() {
    Harness h;
    h.Window->Menus().Start->trigger();
    h.Window->ShowChanges();
    const Painted board(h.Board());
    const QImage stripes = h.Board()->Art().PictureFor(Picture::SignalStripes).toImage();
    const qreal ratio = stripes.devicePixelRatio();
    const Rect signal = h.Scene().BoundsOnBoard(SigBackPic);
    const auto luminance = [](const QColor& c) {
        return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
    };
    for (int lamp = 0; lamp < 3; ++lamp) {
        const Rect r = h.Scene().BoundsOnBoard(SigColor(lamp));
        QCOMPARE(board.At(r.Left + r.Width / 2, r.Top + r.Height / 2), QColor(0, 0, 0));
        // Points on the lamp's edge, one degree apart, where the stripe behind it is black.
        int overBlack = 0;
        for (int degree = 0; degree < 360; ++degree) {
            const double angle = degree * std::numbers::pi / 180.0;
            const double x = r.Left + r.Width / 2.0 + 7.0 * std::cos(angle);
            const double y = r.Top + r.Height / 2.0 + 7.0 * std::sin(angle);
            const QColor behind = stripes.pixelColor(static_cast<int>((x - signal.Left) * ratio),
                                                     static_cast<int>((y - signal.Top) * ratio));
            if (luminance(behind) > 0.05) {
                continue;
            }
            ++overBlack;
            const QColor shown =
                board.Image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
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
    h.Scene().ShowCard(DaiPic(0), 1);
    h.Scene().ShowCard(DaiPic(1), 0);
    h.Scene().BringToFront(DaiPic(1));
    h.Window->ShowChanges();
    QVERIFY(IsBlueBack(Painted(h.Board()).At(150, 200)));
    h.Scene().BringToFront(DaiPic(0));
    h.Window->ShowChanges();
    QVERIFY(IsWhite(Painted(h.Board()).At(150, 200)));
}

namespace {

class PaintRecorder : public QObject {
  public:
    QRegion Painted;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

}  // namespace

void BoardWindowTest::onlyChangedControlsAreRepainted() {
    Harness h;
    h.ShowActive();
    QVERIFY(QTest::qWaitForWindowExposed(h.Window.get()));
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    h.Board()->installEventFilter(&recorder);
    h.Scene().SetVisible(FoulPic(0), true);
    h.Window->ShowChanges();
    QTRY_VERIFY(!recorder.Painted.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(recorder.Painted, QRegion(288, 248, 48, 48));
}

// A press waiting for the other machine's answer frames its card in gold, repainting that card
// alone; the card itself still shows, and taking the mark away gives back the board as it was.
void BoardWindowTest::aPressedMarkFramesItsCardUntilItIsTakenAway() {
    Harness h;
    h.StartAndPlay();
    h.ShowActive();
    QVERIFY(QTest::qWaitForWindowExposed(h.Window.get()));
    QCoreApplication::processEvents();
    const QImage unmarked = h.Board()->grab().toImage();
    PaintRecorder recorder;
    h.Board()->installEventFilter(&recorder);
    h.Scene().MarkPressed(BaPic(1));
    h.Window->ShowChanges();
    QTRY_VERIFY(!recorder.Painted.isEmpty());
    QCoreApplication::processEvents();
    const Rect card = h.Scene().BoundsOnBoard(BaPic(1));
    QCOMPARE(recorder.Painted, QRegion(card.Left, card.Top, card.Width, card.Height));
    const Painted marked(h.Board());
    const Rect other = h.Scene().BoundsOnBoard(BaPic(2));
    for (const auto& [x, y] : {std::pair{card.Left + 2, card.Top + card.Height / 2},
                               std::pair{card.Left + card.Width / 2, card.Top + 2},
                               std::pair{card.Left + card.Width - 3, card.Top + card.Height / 2}}) {
        QVERIFY2(IsYellow(marked.At(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
    QVERIFY(!IsYellow(marked.At(other.Left + 2, other.Top + other.Height / 2)));
    QVERIFY2(IsWhite(marked.At(card.Left + 35, card.Top + 8)), "the card still shows");
    recorder.Painted = QRegion();
    h.Scene().MarkPressed(-1);
    h.Window->ShowChanges();
    QTRY_VERIFY(!recorder.Painted.isEmpty());
    QCOMPARE(h.Board()->grab().toImage(), unmarked);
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
    Harness h([](GameSettings& s) { s.Right = FlagOn; });
    h.ShowActive();
    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 2);
    h.Click(BaPic(2), button);
    if (played) {
        QCOMPARE(h.Record().PileTop[0], CardCode{19});
        QCOMPARE(h.Record().FieldCard[0][2], NoCard);
        QVERIFY(!h.Scene().IsShown(BaPic(2)));
        QCOMPARE(h.Record().FoulUntil[0], Tick{0});
    } else {
        QCOMPARE(h.Record().PileTop, (std::array<CardCode, 2>{5, 30}));
        QCOMPARE(h.Record().FieldCard[0][2], CardCode{19});
        QVERIFY(h.Record().FoulUntil[0] != 0);
        QVERIFY(h.Scene().IsShown(FoulPic(0)));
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
    if (!h.Scene().IsShown(control)) {
        const int shown =
            h.Scene().At(control).Parent >= 0 ? h.Scene().At(control).Parent : control;
        h.Scene().SetVisible(shown, true);
        h.Scene().SetVisible(control, true);
        if (control == MsgWinPic) {
            h.Scene().MoveControl(MsgWinPic, 276, 264, true);
        }
        h.Scene().BringToFront(shown);
        h.Window->ShowChanges();
    }
    const Match before = h.Record();
    h.Record().LastAction = 0;
    h.Fakes.Clock.Advance(7);
    h.Click(control);
    QCOMPARE(h.Record().LastAction, stamps ? h.Fakes.Clock.Now() : Tick{0});
    QCOMPARE(h.Record().FieldCard, before.FieldCard);
    QCOMPARE(h.Record().PileTop, before.PileTop);
    QCOMPARE(h.Record().FoulUntil, before.FoulUntil);
}

void BoardWindowTest::enterPressesStartOnlyWhileItIsTheDefault() {
    Harness h;
    h.ShowActive();
    QTest::keyClick(h.Window.get(), Qt::Key_Return);
    QCOMPARE(h.Record().State, StateCountdown);
    QVERIFY(h.Window->MasterClockRunning());
    QVERIFY(h.StartButton()->isHidden());
    QVERIFY(!h.StartButton()->isDefault());

    // During a match Enter is the isse key: it is stamped, and starts nothing.
    for (int step = 0; step < 4; ++step) {
        h.Fakes.Clock.Advance(CountdownStepTime);
        h.Tick();
    }
    // A card that fits a pile: no stalemate, so the isse declaration is refused.
    h.PutSixOfHeartsInSlot(0, 0);
    const auto piles = h.Record().PileTop;
    h.Record().LastAction = 0;
    h.Fakes.Clock.Advance(3);
    QTest::keyClick(h.Board(), Qt::Key_Return);
    QCOMPARE(h.Record().State, StatePlaying);
    QCOMPARE(h.Record().PileTop, piles);
    QCOMPARE(h.Record().LastAction, h.Fakes.Clock.Now());

    // On the result screen the keypad's Enter starts the next match too.
    h.Window->Menus().Stop->trigger();
    h.MatchTable().Scene.PlaceStartButton(true, true);
    h.Window->ShowChanges();
    QCOMPARE(h.StartButton()->geometry().topLeft(), QPoint(252, 204));
    QTest::keyClick(h.Window.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(h.Record().State, StateCountdown);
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
    Match& m = h.Record();
    for (auto& side : m.FieldCard) {
        side.fill(9);
    }
    m.PileTop = {4, 12};
    QVERIFY(IsStalemate(h.MatchTable()));
    QTest::keyClick(h.Board(), static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(m.FlipChoice[0], FlipFromHand);
    QCOMPARE(m.State, StateCountdown);
}

void BoardWindowTest::plainKeysNeverReachTheStartButton() {
    Harness h;
    h.ShowActive();
    h.StartButton()->setFocus();
    QVERIFY(h.StartButton()->hasFocus());
    // Space would click a focused push button.
    QTest::keyClick(h.StartButton(), Qt::Key_Space);
    QTest::keyClick(h.StartButton(), Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(h.Record().State, StateIdle);
    QVERIFY(!h.Window->MasterClockRunning());
}

void BoardWindowTest::slotKeysPlayAKeyboardSide() {
    Harness h([](GameSettings& s) { s.Device[0] = DeviceKeybd; });
    h.ShowActive();
    h.StartAndPlay();
    // The lower side's keys are J, K, L and ';'; Shift does not matter.
    h.PutSixOfHeartsInSlot(0, 3);
    QTest::keyClick(h.Board(), Qt::Key_Colon, Qt::ShiftModifier);
    QCOMPARE(h.Record().PileTop[0], CardCode{19});
    QCOMPARE(h.Record().FieldCard[0][3], NoCard);
    h.PutSixOfHeartsInSlot(0, 0);
    QTest::keyClick(h.Board(), Qt::Key_J);
    QCOMPARE(h.Record().PileTop[0], CardCode{19});
    QCOMPARE(h.Record().FieldCard[0][0], NoCard);
}

void BoardWindowTest::gameMenuStatesChangeOnlyWhenItOpens() {
    Harness h([](GameSettings& s) { s.Skill = 1; });
    h.ShowActive();
    const GameMenus& menus = h.Window->Menus();
    const auto openAndClose = [&] {
        QTest::keyClick(h.Window.get(), Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(menus.Game->isVisible());
        menus.Game->hide();
    };
    for (QAction* item : {menus.Start, menus.Stop, menus.Setup, menus.Score, menus.Exit,
                          menus.Skill[0], menus.Skill[1], menus.Skill[2]}) {
        QVERIFY(item->isEnabled());
    }

    openAndClose();
    QVERIFY(!menus.Stop->isEnabled());
    QVERIFY(menus.Setup->isEnabled());
    QVERIFY(menus.Skill[1]->isChecked());
    QVERIFY(!menus.Skill[0]->isChecked() && !menus.Skill[2]->isChecked());

    // A running match does not change the items until the menu opens again: Stop stays
    // greyed out and its shortcut does nothing.
    QTest::keyClick(h.Window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateCountdown);
    QVERIFY(!menus.Stop->isEnabled());
    QTest::keyClick(h.Window.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateCountdown);

    openAndClose();
    QVERIFY(menus.Stop->isEnabled());
    QVERIFY(!menus.Setup->isEnabled());
    for (QAction* level : menus.Skill) {
        QVERIFY(!level->isEnabled());
    }
    QVERIFY(menus.Start->isEnabled() && menus.Score->isEnabled() && menus.Exit->isEnabled());
    QTest::keyClick(h.Window.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateIdle);
    QVERIFY(!h.Window->MasterClockRunning());
    QVERIFY(h.Scene().IsShown(TitlePic));
    QCOMPARE(h.StartButton()->geometry().topLeft(), QPoint(252, 272));
}

void BoardWindowTest::stopShortcutWorksBeforeTheMenuWasEverOpened() {
    Harness h;
    h.ShowActive();
    QTest::keyClick(h.Window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateCountdown);
    QTest::keyClick(h.Window.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateIdle);
    QVERIFY(!h.Window->MasterClockRunning());
}

void BoardWindowTest::startShortcutRestartsARunningMatch() {
    Harness h;
    h.ShowActive();
    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 0);
    h.Click(BaPic(0));
    QCOMPARE(h.Record().FieldCount[0], 3);
    QTest::keyClick(h.Window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateCountdown);
    QCOMPARE(h.Record().CountdownStep, 3);
    QCOMPARE(h.Record().FieldCount[0], 4);
    QVERIFY(h.Scene().IsShown(BaPic(0)));
    QVERIFY(!h.Scene().IsShown(DaiPic(0)));
    QVERIFY(h.Window->MasterClockRunning());
    QCOMPARE(h.Fakes.Storage.ScoreSaves, 0);
}

void BoardWindowTest::levelItemSetsTheLevelAndSavesAtOnce() {
    Harness h;
    h.Window->Menus().Skill[2]->trigger();
    QCOMPARE(h.MatchTable().Settings.Skill, 2);
    QCOMPARE(h.Fakes.Storage.SavedSetups.size(), std::size_t{1});
    QCOMPARE(h.Fakes.Storage.SavedSetups[0].Skill, 2);
}

// The Options and Scores dialogs edit the same record as the window: what the window
// writes is in it, and what is changed in it from outside the window plays by.
void BoardWindowTest::playsByTheSettingsRecordItIsGiven() {
    Harness h;
    h.ShowActive();
    h.Window->Menus().Skill[1]->trigger();
    QCOMPARE(h.Fakes.Settings.Skill, 1);

    h.Fakes.Settings.Skill = 2;
    QTest::keyClick(h.Window.get(), Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(h.Window->Menus().Game->isVisible());
    h.Window->Menus().Game->hide();
    QVERIFY(h.Window->Menus().Skill[2]->isChecked());
}

void BoardWindowTest::optionsScoresAndHowToPlayUseTheirServices() {
    Harness h;
    const GameMenus& menus = h.Window->Menus();
    menus.Setup->trigger();
    menus.Score->trigger();
    QCOMPARE(h.Fakes.Dialogs.Options, 1);
    QCOMPARE(h.Fakes.Dialogs.Scores, 1);

    menus.Howto->trigger();
    QCOMPARE(h.Fakes.Help.Shown, std::vector<std::string>{h.MatchTable().Settings.HelpPath});
    QVERIFY(h.Fakes.Boxes.Shown.empty());
    h.Fakes.Help.ShowAnswer = false;
    menus.Howto->trigger();
    QCOMPARE(h.Fakes.Boxes.Shown, std::vector<std::string>{"ヘルプエラー"});
    QCOMPARE(h.Record().State, StateIdle);
}

void BoardWindowTest::closeBoxExitAndUnloadReleaseTheHelpViewer() {
    {
        Harness h;
        h.ShowActive();
        h.StartAndPlay();
        h.Fakes.Help.ReleaseAnswer = false;
        QVERIFY(EndsTheProgram([&] { h.Window->close(); }));
        QCOMPARE(h.Fakes.Help.Released, std::vector<std::string>{h.MatchTable().Settings.HelpPath});
        QCOMPARE(h.Fakes.Boxes.Shown, std::vector<std::string>{"ヘルプエラー"});
        QVERIFY(!h.Window->MasterClockRunning());
        QVERIFY(!h.Window->isVisible());
        QCOMPARE(h.Fakes.Storage.ScoreSaves, 0);
    }
    {
        Harness h;
        h.ShowActive();
        QVERIFY(EndsTheProgram(
            [&] { QTest::keyClick(h.Window.get(), Qt::Key_E, Qt::ControlModifier); }));
        QCOMPARE(h.Fakes.Help.Released.size(), std::size_t{1});
        QVERIFY(h.Fakes.Boxes.Shown.empty());
    }
    {
        // Unloaded without a close request, the window still lets the help viewer go.
        Harness h;
        const std::string helpPath = h.MatchTable().Settings.HelpPath;
        h.Window.reset();
        QCOMPARE(h.Fakes.Help.Released, std::vector<std::string>{helpPath});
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
    h.Window->Menus().About->trigger();
    QCOMPARE(title, QStringLiteral("バージョン情報"));
    QCOMPARE(version, QStringLiteral("ゾルカ V2.0"));
    QCOMPARE(versionPlace, QRect(80, 16, 113, 17));
    QCOMPARE(iconPlace, QRect(16, 8, 32, 32));
    QCOMPARE(okPlace.size(), QSize(97, 33));
    QVERIFY(okIsDefault);
    QVERIFY(fixed);
    QCOMPARE(background, QColor(192, 192, 192));
    QCOMPARE(place, centred);
    QCOMPARE(h.Fakes.Help.Released, std::vector<std::string>{h.MatchTable().Settings.HelpPath});
    QVERIFY(h.Fakes.Boxes.Shown.empty());
}

void BoardWindowTest::aboutBoxReadsUnderAnyDesktopColours_data() {
    testing::AddDesktopColourRows();
}

void BoardWindowTest::aboutBoxReadsUnderAnyDesktopColours() {
    QFETCH(bool, dark);
    const testing::ApplicationPalette palette(testing::DesktopPalette(dark));
    testing::FakeServices fakes;
    AboutBox box(QIcon(), fakes.Help, "zoruka.html", nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const auto* version = box.findChild<QLabel*>(QStringLiteral("VerTxt"));
    const double contrast = testing::TextContrast(box.grab().toImage(), version->geometry());
    qInfo().noquote() << QStringLiteral("version contrast %1:1").arg(contrast, 0, 'f', 2);
    QVERIFY(contrast >= ReadableContrast);
    QCOMPARE(box.palette().color(QPalette::Window), QColor(192, 192, 192));
}

void BoardWindowTest::masterClockKeepsRunningUnderAModalBox() {
    Harness h;
    h.ShowActive();
    h.Window->Menus().Start->trigger();
    int stepUnderTheBox = 0;
    WhileModal([&](QWidget* box) {
        h.Fakes.Clock.Advance(CountdownStepTime);
        auto* poll = new QTimer(box);
        QObject::connect(poll, &QTimer::timeout, box, [&, box] {
            if (h.Record().CountdownStep != 3) {
                stepUnderTheBox = h.Record().CountdownStep;
                box->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
            }
        });
        poll->start(10);
    });
    h.Window->Menus().About->trigger();
    QCOMPARE(stepUnderTheBox, 2);
}

void BoardWindowTest::matchSoundsAndScoresReachTheirServices() {
    Harness h;
    h.Window->Menus().Start->trigger();
    h.Fakes.Clock.Advance(CountdownStepTime);
    h.Tick();
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    QCOMPARE(h.Fakes.Wave.Played, std::vector<std::string>{dir + "/Issenose.wav"});

    // Two computer sides play a whole match; its end is saved and shown.
    h.MatchTable().Settings.Device = {DevicePaso, DevicePaso};
    for (int i = 0; i < 200000 && h.Record().State != StateIdle; ++i) {
        h.Fakes.Clock.Advance(MasterClockPeriod);
        h.Tick();
    }
    QCOMPARE(h.Record().State, StateIdle);
    QCOMPARE(h.Fakes.Storage.ScoreSaves, 1);
    QCOMPARE(h.StartButton()->geometry().topLeft(), QPoint(252, 204));
    QVERIFY(!h.StartButton()->isHidden());
    const Painted board(h.Board());
    bool resultShown = false;
    for (int result : {MsgWinPic, MsgLosePic, MsgDrawPic}) {
        if (h.Scene().IsShown(result)) {
            resultShown = true;
            QVERIFY(AnyPixelIn(board, h.Scene().BoundsOnBoard(result), IsYellow));
        }
    }
    QVERIFY(resultShown);
}

void BoardWindowTest::theSoundOutputIsReadiedAtTheStartAndCountedOnce_data() {
    QTest::addColumn<int>("sound");
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("prepares");  // by the second match
    QTest::addColumn<int>("plays");
    QTest::newRow("sound on") << FlagOn << 1 << 2 << 2;
    QTest::newRow("no device: counted once, nothing tried") << FlagOn << 0 << 2 << 0;
    QTest::newRow("sound off: nothing loaded or counted") << FlagOff << 1 << 0 << 0;
}

void BoardWindowTest::theSoundOutputIsReadiedAtTheStartAndCountedOnce() {
    QFETCH(int, sound);
    QFETCH(int, devices);
    QFETCH(int, prepares);
    QFETCH(int, plays);
    Harness h([sound](GameSettings& s) { s.Sound = sound; });
    h.Fakes.Wave.Devices = devices;
    for (int match = 1; match <= 2; ++match) {
        h.Window->Menus().Start->trigger();
        // Readied as the match starts, counted only when its first sound is due.
        QCOMPARE(h.Fakes.Wave.Prepares, prepares / 2 * match);
        QCOMPARE(h.Fakes.Wave.Counts, match == 1 || sound != FlagOn ? 0 : 1);
        h.Fakes.Clock.Advance(CountdownStepTime);
        h.Tick();
        QCOMPARE(h.Fakes.Wave.Counts, sound == FlagOn ? 1 : 0);
        QCOMPARE(h.MatchTable().Settings.WaveDevices, sound == FlagOn ? devices : 0);
        h.Window->Menus().Stop->trigger();
    }
    QCOMPARE(static_cast<int>(h.Fakes.Wave.Played.size()), plays);
    QVERIFY(h.Fakes.Boxes.Shown.empty());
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
    QVERIFY(h.Window->MasterClockRunning());
    // The lower side's last card is the 6 of hearts in slot 0; the computer's 7 of hearts
    // would fit it once it lies on the pile, and the computer may move at once.
    Match& m = h.Record();
    for (int slot = 1; slot < 4; ++slot) {
        m.FieldCard[0][static_cast<std::size_t>(slot)] = NoCard;
        h.Scene().SetVisible(BaPic(slot), false);
    }
    m.FieldCount[0] = 1;
    m.HandCount[0] = 0;
    m.FieldCard[1][0] = 20;
    h.Scene().ShowCard(BaPic(4), 20);
    m.ThinkDue[1] = 0;
    h.PutSixOfHeartsInSlot(0, 0);
    h.Fakes.Wave.Answer = false;

    const BoxCloser closer(400);  // eight ticks of the clock
    if (device == DeviceMouse) {
        h.Click(BaPic(0));
    } else {
        QTest::keyClick(h.Board(), Qt::Key_J);
    }
    QCOMPARE(closer.Texts(), QStringList{QStringLiteral("サウンド・エラー")});
    const ScoreTally& tally = CurrentTally(h.MatchTable().Settings);
    QCOMPARE(tally.Win, 1);
    QCOMPARE(tally.Lose + tally.Draw, 0);
    QCOMPARE(h.Fakes.Storage.ScoreSaves, 1);
    QCOMPARE(h.Record().State, StateIdle);
    QCOMPARE(h.Record().PileTop[0], CardCode{19});
    QCOMPARE(h.Record().FieldCard[1][0], CardCode{20});
    QVERIFY(h.Scene().IsShown(MsgWinPic));
}

// The countdown sound fails as the first lamp lights: the box must not open over a board
// that still shows the lamp unlit.
void BoardWindowTest::theBoardIsPaintedBeforeTheSoundErrorBoxOpens() {
    Harness h;
    h.ShowActive();
    QVERIFY(QTest::qWaitForWindowExposed(h.Window.get()));
    QCOMPARE(h.Window->backingStore()->paintDevice()->devType(), int{QInternal::Image});
    h.Window->Menus().Start->trigger();
    h.Window->ShowChanges();
    QCoreApplication::processEvents();
    const Rect lamp = h.Scene().BoundsOnBoard(SigColor(2));
    const QPoint centre(lamp.Left + lamp.Width / 2, lamp.Top + lamp.Height / 2);
    QCOMPARE(OnScreen(*h.Window).At(centre.x(), centre.y()), QColor(0, 0, 0));

    h.Fakes.Wave.Answer = false;
    QColor lampUnderTheBox;
    h.Fakes.Boxes.OnShow = [&] {
        lampUnderTheBox = OnScreen(*h.Window).At(centre.x(), centre.y());
    };
    h.Fakes.Clock.Advance(CountdownStepTime);
    h.Tick();
    QCOMPARE(h.Fakes.Boxes.Shown, std::vector<std::string>{"サウンド・エラー"});
    QCOMPARE(lampUnderTheBox, QColor(0, 255, 0));
}

// The steps whose window fits the laptop screen.
void BoardWindowTest::zoomScalesTheBoardButNotTheScene_data() {
    QTest::addColumn<int>("zoom");
    QTest::newRow("100") << 100;
    QTest::newRow("150") << 150;
}

void BoardWindowTest::zoomScalesTheBoardButNotTheScene() {
    QFETCH(int, zoom);
    Harness plain;
    Harness h([zoom](GameSettings& s) { s.Zoom = zoom; });
    const auto scaled = [zoom](int boardPixels) { return boardPixels * zoom / 100; };
    // A size of half a pixel is rounded up to cover it.
    const auto scaledUp = [zoom](int boardPixels) { return (boardPixels * zoom + 99) / 100; };
    // Every place the game computes stays in board pixels.
    for (int c = 0; c < ControlCount; ++c) {
        QCOMPARE(h.Scene().BoundsOnBoard(c), plain.Scene().BoundsOnBoard(c));
        QCOMPARE(h.Scene().IsShown(c), plain.Scene().IsShown(c));
    }
    QCOMPARE(h.Scene().StartFontPoints(), plain.Scene().StartFontPoints());
    QCOMPARE(h.Board()->size(), QSize(scaled(634), scaled(436)));
    QCOMPARE(h.Window->size(), QSize(scaled(634), scaled(436) + h.Window->menuBar()->height()));
    QCOMPARE(h.StartButton()->geometry(),
             QRect(scaled(252), scaled(272), scaledUp(125), scaledUp(25)));
    QCOMPARE(h.StartButton()->font().pointSizeF(),
             plain.StartButton()->font().pointSizeF() * zoom / 100);

    // A press where a card is drawn plays that card.
    h.ShowActive();
    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 2);
    const QPoint onBoard = h.PointOn(BaPic(2));
    QTest::mouseClick(h.Board(), Qt::LeftButton, {},
                      QPoint(scaled(onBoard.x()), scaled(onBoard.y())));
    QCOMPARE(h.Record().PileTop[0], CardCode{19});
    QCOMPARE(h.Record().FieldCard[0][2], NoCard);
    // And the last zoomed pixel of a card still belongs to it, the next one to the board.
    h.PutSixOfHeartsInSlot(0, 3);
    const Rect slot3 = h.Scene().BoundsOnBoard(BaPic(3));
    const int firstOutside = scaledUp(slot3.Left + slot3.Width);
    QTest::mouseClick(h.Board(), Qt::RightButton, {}, QPoint(firstOutside, scaled(slot3.Top) + 5));
    QCOMPARE(h.Record().FieldCard[0][3], CardCode{19});
    QCOMPARE(h.Record().FoulUntil[0], Tick{0});
    QTest::mouseClick(h.Board(), Qt::LeftButton, {},
                      QPoint(firstOutside - 1, scaled(slot3.Top) + 5));
    QCOMPARE(h.Record().FieldCard[0][3], NoCard);
}

void BoardWindowTest::zoomedPicturesAreDrawnForTheirPixels_data() {
    QTest::addColumn<int>("zoom");
    QTest::newRow("150") << 150;
}

// Each card on a zoomed board is pixel for pixel the card drawn for the zoomed pixel ratio,
// not a smaller picture stretched.
void BoardWindowTest::zoomedPicturesAreDrawnForTheirPixels() {
    QFETCH(int, zoom);
    Harness h([zoom](GameSettings& s) { s.Zoom = zoom; });
    h.Window->Menus().Start->trigger();
    h.Window->ShowChanges();
    const QImage board = h.Board()->grab().toImage();
    const qreal ratio = board.devicePixelRatio() * zoom / 100;
    QCOMPARE(h.Board()->Art().Ratio(), ratio);
    const CardArt reference(ratio);
    for (int i = 0; i < 8; ++i) {
        const CardCode code =
            h.Record().FieldCard[static_cast<std::size_t>(i / 4)][static_cast<std::size_t>(i % 4)];
        const QImage card = reference.Card(code).toImage();
        const Rect r = h.Scene().BoundsOnBoard(BaPic(i));
        const QPoint origin(static_cast<int>(r.Left * ratio), static_cast<int>(r.Top * ratio));
        int compared = 0;
        for (int y = 0; y < static_cast<int>(r.Height * ratio); ++y) {
            for (int x = 0; x < static_cast<int>(r.Width * ratio); ++x) {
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
        QVERIFY(compared > r.Width * r.Height * ratio * ratio * 0.9);
    }
}

void BoardWindowTest::viewMenuZoomsTheWindowAndRemembersIt() {
    Harness h;
    h.ShowActive();
    const GameMenus& menus = h.Window->Menus();
    const QList<QAction*> bar = h.Window->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->menu(), menus.Game);
    QCOMPARE(bar[1]->menu(), menus.View);
    QCOMPARE(bar[2]->menu(), menus.Help);
    QCOMPARE(menus.View->title(), QStringLiteral("表示(&V)"));

    const auto onScreen = [&] {
        const QRect screen = h.Window->screen()->availableGeometry();
        const QRect frame = h.Window->frameGeometry();
        return frame.left() >= screen.left() && frame.top() >= screen.top() &&
               (frame.right() <= screen.right() || frame.left() == screen.left()) &&
               (frame.bottom() <= screen.bottom() || frame.top() == screen.top());
    };
    // The laptop screen has no room for the 200 % window: it is not offered, nor taken.
    emit menus.View->aboutToShow();
    QVERIFY(menus.Zoom[0]->isEnabled() && menus.Zoom[1]->isEnabled());
    QVERIFY(!menus.Zoom[2]->isEnabled());
    menus.Zoom[2]->trigger();
    QCOMPARE(h.MatchTable().Settings.Zoom, 100);
    QCOMPARE(h.Board()->size(), QSize(634, 436));

    menus.Zoom[1]->trigger();
    QCOMPARE(h.MatchTable().Settings.Zoom, 150);
    QCOMPARE(h.Board()->size(), QSize(951, 654));
    QTRY_COMPARE(h.Window->size(), QSize(951, 654 + h.Window->menuBar()->height()));
    QVERIFY(onScreen());
    QVERIFY(menus.Zoom[1]->isChecked() && !menus.Zoom[0]->isChecked());
    QVERIFY(!menus.ZoomIn->isEnabled() && menus.ZoomOut->isEnabled());
    QCOMPARE(h.Fakes.Storage.SavedViews.size(), std::size_t{1});
    QCOMPARE(h.Fakes.Storage.SavedViews.back().Zoom, 150);
    QVERIFY(h.Fakes.Storage.SavedSetups.empty());

    // Zooming out brings the smaller window back to the middle of the screen.
    h.Window->move(0, 0);
    QTest::keyClick(h.Window.get(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(h.MatchTable().Settings.Zoom, 100);
    QTRY_COMPARE(h.Board()->size(), QSize(634, 436));
    const QRect screen = h.Window->screen()->availableGeometry();
    QTRY_VERIFY(qAbs(h.Window->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(h.Window->frameGeometry().center().y() - screen.center().y()) <= 1);
    QVERIFY(!menus.ZoomOut->isEnabled());
    QTest::keyClick(h.Window.get(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(h.MatchTable().Settings.Zoom, 150);
    QTest::keyClick(h.Window.get(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(h.MatchTable().Settings.Zoom, 100);
    QCOMPARE(h.Fakes.Storage.SavedViews.size(), std::size_t{4});
    QVERIFY(h.Fakes.Storage.SavedSetups.empty());
    // A zoom the board already has saves nothing.
    menus.Zoom[0]->trigger();
    QCOMPARE(h.Fakes.Storage.SavedViews.size(), std::size_t{4});
}

// A zoom kept from a larger screen comes back as large as this screen has room for, and stays
// in the settings for the larger screen.
void BoardWindowTest::aZoomTooLargeForTheScreenIsShownAsLargeAsFits() {
    Harness h([](GameSettings& s) { s.Zoom = 200; });
    h.ShowActive();
    const QRect screen = h.Window->screen()->availableGeometry();
    QVERIFY(screen.contains(h.Window->frameGeometry()));
    const int frame = h.Window->frameGeometry().height() - h.Window->geometry().height();
    const int menuBar = h.Window->menuBar()->height();
    // 768 less the frame and the menu bar, over the board's 436 pixels.
    const int fits = (768 - frame - menuBar) * 100 / 436;
    QCOMPARE(h.Board()->ShownZoom(), fits);
    QCOMPARE(h.Board()->size(), BoardView::BoardSizeAt(fits));
    QCOMPARE(h.MatchTable().Settings.Zoom, 200);
    QVERIFY(h.Fakes.Storage.SavedViews.empty());
    // The pictures are drawn for the size they are shown at.
    QTRY_COMPARE(h.Board()->Art().Ratio(), h.Board()->devicePixelRatioF() * fits / 100);
}

// The window sized by hand: the board fills it as its shape allows, centred, presses land on
// what is drawn under them, and once the size holds it is the zoom the game keeps.
void BoardWindowTest::aWindowSizedByHandScalesTheBoardToFit() {
    Harness h([](GameSettings& s) { s.Right = FlagOn; });
    h.ShowActive();
    h.Window->resize(900, 520 + h.Window->menuBar()->height());
    QTRY_COMPARE(h.Board()->size(), QSize(900, 520));
    // 520 / 436 is the smaller of the two ratios: 119 %, with bands left and right.
    QCOMPARE(h.Board()->ShownZoom(), 119);
    const QRect board = h.Board()->OnWidget({0, 0, BoardWidth, BoardHeight});
    QCOMPARE(board.size(), BoardView::BoardSizeAt(119));
    QVERIFY(qAbs(board.left() - (900 - board.right() - 1)) <= 1);
    QVERIFY(qAbs(board.top() - (520 - board.bottom() - 1)) <= 1);
    const QImage shot = h.Board()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    QVERIFY(!IsBoardGreen(shot.pixelColor(QPoint(2, 260) * ratio)));
    QVERIFY(IsBoardGreen(shot.pixelColor((board.topLeft() + QPoint(2, 2)) * ratio)));

    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 2);
    const QRect card = h.Board()->OnWidget(h.Scene().BoundsOnBoard(BaPic(2)));
    // Just outside the card, in the board's own green, nothing is played.
    QTest::mouseClick(h.Board(), Qt::LeftButton, {}, QPoint(card.right() + 2, card.center().y()));
    QCOMPARE(h.Record().FieldCard[0][2], CardCode{19});
    QTest::mouseClick(h.Board(), Qt::LeftButton, {}, card.center());
    QCOMPARE(h.Record().PileTop[0], CardCode{19});

    QTRY_COMPARE(h.MatchTable().Settings.Zoom, 119);
    QCOMPARE(h.Fakes.Storage.SavedViews.back().Zoom, 119);
    QTRY_COMPARE(h.Board()->Art().Ratio(), h.Board()->devicePixelRatioF() * 1.19);
}

// F11 and the View menu's item fill the screen with the board and go back; the choice is kept
// and the zoom of the window stays. A side that plays with F11 keeps its key.
void BoardWindowTest::fullScreenFillsTheScreenAndIsRemembered() {
    Harness h;
    h.ShowActive();
    const GameMenus& menus = h.Window->Menus();
    QTest::keyClick(h.Window.get(), Qt::Key_F11);
    QTRY_VERIFY(h.Window->isFullScreen());
    QCOMPARE(h.MatchTable().Settings.FullScreen, FlagOn);
    QCOMPARE(h.Fakes.Storage.SavedViews.back().FullScreen, FlagOn);
    QVERIFY(menus.FullScreen->isChecked());
    const QRect screen = h.Window->screen()->geometry();
    QTRY_COMPARE(h.Window->geometry(), screen);
    QTRY_COMPARE(h.Board()->ShownZoom(),
                 std::min(screen.width() * 100 / 634,
                          (screen.height() - h.Window->menuBar()->height()) * 100 / 436));
    QTest::qWait(300);
    QCOMPARE(h.MatchTable().Settings.Zoom, 100);

    menus.FullScreen->trigger();
    QTRY_VERIFY(!h.Window->isFullScreen());
    QCOMPARE(h.MatchTable().Settings.FullScreen, FlagOff);
    QTRY_COMPARE(h.Board()->size(), QSize(634, 436));
    QVERIFY(!menus.FullScreen->isChecked());

    h.MatchTable().Settings.Device = {DeviceKeybd, DevicePaso};
    h.MatchTable().Settings.KeyCode[0][3] = 122;
    QTest::keyClick(h.Window.get(), Qt::Key_F11);
    QTest::qWait(50);
    QVERIFY(!h.Window->isFullScreen());
}

// Full screen kept from the last run comes back at start-up.
void BoardWindowTest::fullScreenIsRestored() {
    Harness h([](GameSettings& s) { s.FullScreen = FlagOn; });
    h.ShowActive();
    QTRY_VERIFY(h.Window->isFullScreen());
    QVERIFY(h.Window->Menus().FullScreen->isChecked());
}

void BoardWindowTest::keyCapsShowForKeyboardSidesOnly_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("zoom");
    QTest::newRow("lower keyboard") << DeviceKeybd << DevicePaso << 100;
    QTest::newRow("upper keyboard") << DeviceMouse << DeviceKeybd << 100;
    QTest::newRow("both keyboards at 150 %") << DeviceKeybd << DeviceKeybd << 150;
    QTest::newRow("mouse and computer") << DeviceMouse << DevicePaso << 100;
    QTest::newRow("two computers at 150 %") << DevicePaso << DevicePaso << 150;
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
    GameSettings everyKeyboard = h.MatchTable().Settings;
    everyKeyboard.Device = {DeviceKeybd, DeviceKeybd};
    const QImage board = h.Board()->grab().toImage();
    const qreal ratio = board.devicePixelRatio() * zoom / 100;
    const auto at = [&](int x, int y) {
        return board.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    };
    int shown = 0;
    for (const KeyCap& cap : KeyCaps(everyKeyboard)) {
        const Rect place = h.Board()->KeyCapPlace(cap);
        const QColor face = at(place.Left + 2, place.Top + 3);
        const QColor middle = at(cap.CentreX, place.Top + place.Height / 2);
        const bool keyboard = (cap.Side == 0 ? lower : upper) == DeviceKeybd;
        const QString what = QStringLiteral("side %1 slot %2").arg(cap.Side).arg(cap.Slot);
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
    const GameMenus& menus = h.Window->Menus();
    const auto openView = [&] {
        QTest::keyClick(h.Window.get(), Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(menus.View->isVisible());
        menus.View->hide();
    };
    const KeyCap firstCap = KeyCaps(h.MatchTable().Settings).front();
    const Rect place = h.Board()->KeyCapPlace(firstCap);
    const auto capShown = [&] {
        return !IsBoardGreen(Painted(h.Board()).At(place.Left + 2, place.Top + 3));
    };
    openView();
    QVERIFY(menus.KeyCaps->isEnabled());
    QVERIFY(menus.KeyCaps->isChecked());
    QVERIFY(capShown());

    menus.KeyCaps->trigger();
    QCOMPARE(h.MatchTable().Settings.KeyCaps, FlagOff);
    QVERIFY(!capShown());
    QCOMPARE(h.Fakes.Storage.SavedViews.size(), std::size_t{1});
    QCOMPARE(h.Fakes.Storage.SavedViews.back().KeyCaps, FlagOff);
    QVERIFY(h.Fakes.Storage.SavedSetups.empty());
    menus.KeyCaps->trigger();
    QVERIFY(capShown());

    // A side that leaves the keyboard takes its caps along once the Options dialog closes;
    // with no side at the keyboard the item is not offered.
    h.MatchTable().Settings.Device[0] = DeviceMouse;
    menus.Setup->trigger();
    QVERIFY(!capShown());
    openView();
    QVERIFY(!menus.KeyCaps->isEnabled());
    QVERIFY(!menus.KeyCaps->isChecked());
}

}  // namespace zoruka

QTEST_MAIN(zoruka::BoardWindowTest)
#include "board_window_test.moc"
