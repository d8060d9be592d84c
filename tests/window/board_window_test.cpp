// The board window as the player meets it: start-up and its frame, the Game menu and its
// shortcuts, the services it hands its commands to, the About box, and a match's sounds and
// scores, also behind a sound's error box.

#include "window/board_window.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>

#include "engine/match_clock.h"
#include "tests/support/readable_text.h"
#include "tests/window/board_window_harness.h"
#include "window/about_box.h"
#include "window/board_view.h"
#include "window/message_boxes.h"

namespace zoruka {

using testing::AnyPixelIn;
using testing::BoxCloser;
using testing::EndsTheProgram;
using testing::Harness;
using testing::IsYellow;
using testing::OnScreen;
using testing::Painted;
using testing::WhileModal;

class BoardWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startUpLoadsSettingsAndShowsTheTitleScreen();
    void windowIsResizableTitledAndCentred();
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
    void boxesOpenOneAfterAnother();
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

// Boxes asked for while one is open wait for it, one at a time, and a text already open or
// waiting is not shown twice: on the real boxes, never more than one on the screen.
void BoardWindowTest::boxesOpenOneAfterAnother() {
    PlainMessageBoxes plain;
    OneBoxAtATime boxes(plain);
    const std::string soundError = "サウンド・エラー";
    const std::string helpError = "ヘルプエラー";
    // Each box on the screen is read and, a moment later, closed with OK.
    QStringList shown;
    int mostOnScreen = 0;
    std::map<QMessageBox*, QElapsedTimer> open;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        int onScreen = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible()) {
                continue;
            }
            ++onScreen;
            const auto seen = open.find(box);
            if (seen == open.end()) {
                shown << box->text();
                open[box].start();
            } else if (seen->second.elapsed() >= 100) {
                open.erase(seen);
                box->button(QMessageBox::Ok)->click();
            }
        }
        mostOnScreen = std::max(mostOnScreen, onScreen);
    });
    watch.start();
    // While the first is open: the same text again, another, and that one again.
    QTimer::singleShot(50, [&] {
        boxes.ShowMessage(soundError);
        boxes.ShowMessage(helpError);
        boxes.ShowMessage(helpError);
    });
    boxes.ShowMessage(soundError);
    QCOMPARE(shown,
             (QStringList{QString::fromStdString(soundError), QString::fromStdString(helpError)}));
    QCOMPARE(mostOnScreen, 1);
}

}  // namespace zoruka

QTEST_MAIN(zoruka::BoardWindowTest)
#include "board_window_test.moc"
