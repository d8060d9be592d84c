// The board window's commands as a player at the keyboard finds them, on the real window and
// with no menu opened first: each menu item's state follows every change of the match, the
// settings and the link, so that its shortcut acts exactly when the item would; and a key
// that ends a network match does not start the next one.

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "engine/match_commands.h"
#include "engine/match_end.h"
#include "link/board_link.h"
#include "tests/support/window_fakes.h"
#include "window/board_view.h"
#include "window/network_commands.h"

namespace zoruka {
namespace {

struct Harness : testing::WindowOnFakes {
    using WindowOnFakes::WindowOnFakes;

    const GameMenus& Menus() const { return Window->Menus(); }
    QPushButton* StartButton() { return Window->Board()->StartButton(); }
    void ShowActive() {
        Window->show();
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Window.get(), key, modifiers);
    }
    // Beats of the master clock for the time given.
    void Run(zoruka::Tick milliseconds) {
        for (zoruka::Tick run = 0; run < milliseconds; run += MasterClockPeriod) {
            Fakes.Clock.Advance(MasterClockPeriod);
            Tick();
        }
    }
    // The lower side wins: its result is shown as at the end of any match.
    void LowerSideWins() {
        FinishGame(MatchTable(), MatchResult::LowerWon);
        Window->ShowChanges();
        QCOMPARE(Record().State, StateIdle);
        QVERIFY(MatchTable().Scene.IsShown(MsgWinPic));
    }
};

// The Game menu's items for the match the board shows: Start, Scores and the end always;
// Stop only while a match runs; the levels, with the mark on the one played, and Options only
// while none does.
void CompareGameItems(const GameMenus& menus, MatchState shown, int level) {
    const bool idle = shown == StateIdle;
    QVERIFY(menus.Start->isEnabled() && menus.Score->isEnabled() && menus.Exit->isEnabled());
    QCOMPARE(menus.Stop->isEnabled(), !idle);
    QCOMPARE(menus.Setup->isEnabled(), idle);
    for (int each = 0; each < LevelCount; ++each) {
        QCOMPARE(menus.Skill[static_cast<std::size_t>(each)]->isEnabled(), idle);
        QCOMPARE(menus.Skill[static_cast<std::size_t>(each)]->isChecked(), each == level);
    }
}

// The network side of the window for these tests: its commands do nothing, and its link
// shows the state it is given (a guest's, where the host runs the match) or the window's own
// table's (a host's, whose guest joined).
class StandInNetwork final : public NetworkCommands {
  public:
    void HostMatch() override {}
    void HostOverInternet() override {}
    void JoinWithInvitation() override {}
    void JoinMatch() override {}
    void LeaveMatch() override {}
    std::optional<int> HostLevel() const override { return Level; }
    std::optional<int> Level;
};

class StandInLink final : public BoardLink {
  public:
    StandInLink(Table& table, bool host) : table_(table), host_(host) {}
    void SetBoardWatcher(std::function<void()> boardChanged) override {
        watcher_ = std::move(boardChanged);
    }
    bool RunsRules() const override { return host_; }
    void MatchStarting() override { ++Starts; }
    void MasterClockBeat() override {}
    void BoardChanged() override {}
    Presser PresserHere() const override { return PresserAt(table_); }
    void Press(const BoardCommand& /*command*/) override {}
    void StopAsked() override {}
    MatchState ShownState() const override { return host_ ? table_.Record.State : hostShows_; }
    // On a guest: the host's board comes in, in the state given, as the sockets bring it.
    void ShowHostBoard(MatchState state) {
        hostShows_ = state;
        if (watcher_) {
            watcher_();
        }
    }
    int Starts = 0;

  private:
    Table& table_;
    bool host_;
    MatchState hostShows_ = StateIdle;
    std::function<void()> watcher_;
};

}  // namespace

class BoardCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void eachShortcutActsAsItsItemStandsWithoutTheMenuOpened();
    void theViewItemsFollowTheBoardAndTheSides();
    void aGuestsItemsFollowTheHostsMatch();
    void aKeyThatEndsANetworkMatchStartsNoOther_data();
    void aKeyThatEndsANetworkMatchStartsNoOther();
};

void BoardCommandsTest::eachShortcutActsAsItsItemStandsWithoutTheMenuOpened() {
    Harness h([](GameSettings& s) { s.Skill = 1; });
    h.ShowActive();
    const GameMenus& menus = h.Menus();
    CompareGameItems(menus, StateIdle, 1);

    // Ctrl+T at the title stops nothing: Stop is off.
    h.Press(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateIdle);
    CompareGameItems(menus, StateIdle, 1);

    // Ctrl+S starts, and Stop is on at once; 4.5 s into the match Ctrl+T stops it.
    h.Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateCountdown);
    CompareGameItems(menus, StateCountdown, 1);
    h.Run(4500);
    QVERIFY(h.Record().State != StateIdle);
    CompareGameItems(menus, h.Record().State, 1);
    h.Press(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateIdle);
    QVERIFY(!h.Window->MasterClockRunning());
    QVERIFY(h.MatchTable().Scene.IsShown(TitlePic));
    QCOMPARE(h.StartButton()->geometry().topLeft(), QPoint(252, 272));
    CompareGameItems(menus, StateIdle, 1);

    // A level chosen from the menu opened at the title: the mark moves, and the menu's
    // refresh as it opened leaves no state behind for the match that follows.
    h.Press(Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(menus.Game->isVisible());
    QTest::keyClick(menus.Game, Qt::Key_2);
    QTRY_VERIFY(!menus.Game->isVisible());
    QCOMPARE(h.MatchTable().Settings.Skill, 2);
    CompareGameItems(menus, StateIdle, 2);
    h.Press(Qt::Key_S, Qt::ControlModifier);
    h.Run(9000);
    CompareGameItems(menus, h.Record().State, 2);
    h.Press(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateIdle);

    // Ctrl+S during a match deals a new one; once it ends, Stop is off and Ctrl+T leaves the
    // result on the board.
    h.Press(Qt::Key_S, Qt::ControlModifier);
    h.Run(4000);
    h.Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateCountdown);
    QCOMPARE(h.Record().CountdownStep, 3);
    h.Run(4000);
    h.LowerSideWins();
    CompareGameItems(menus, StateIdle, 2);
    h.Press(Qt::Key_T, Qt::ControlModifier);
    QVERIFY(h.MatchTable().Scene.IsShown(MsgWinPic));
    QVERIFY(!h.MatchTable().Scene.IsShown(TitlePic));
}

void BoardCommandsTest::theViewItemsFollowTheBoardAndTheSides() {
    Harness h;
    h.ShowActive();
    const GameMenus& menus = h.Menus();
    BoardView* board = h.Window->Board();
    // The laptop's screen has room for 150 % and not for 200 %.
    struct Press {
        Qt::Key Key;
        std::int32_t ZoomAfter;
        bool InAfter;
        bool OutAfter;
    };
    const Press presses[] = {
        {Qt::Key_Equal, 150, false, true},  // Ctrl+= zooms in
        {Qt::Key_Equal, 150, false, true},  // and there is no larger step with room
        {Qt::Key_Minus, 100, true, false},  // Ctrl+- zooms out
        {Qt::Key_Minus, 100, true, false},  // to the smallest step
        {Qt::Key_Equal, 150, false, true}, {Qt::Key_0, 100, true, false},  // Ctrl+0: 100 %
    };
    QVERIFY(menus.ZoomIn->isEnabled() && !menus.ZoomOut->isEnabled());
    for (const Press& press : presses) {
        h.Press(press.Key, Qt::ControlModifier);
        QCOMPARE(board->ShownZoom(), press.ZoomAfter);
        QCOMPARE(menus.ZoomIn->isEnabled(), press.InAfter);
        QCOMPARE(menus.ZoomOut->isEnabled(), press.OutAfter);
        for (std::size_t step = 0; step < ZoomSteps.size(); ++step) {
            QCOMPARE(menus.Zoom[step]->isChecked(), ZoomSteps[step] == press.ZoomAfter);
        }
    }
    h.Press(Qt::Key_F11);
    QTRY_VERIFY(h.Window->isFullScreen());
    QVERIFY(menus.FullScreen->isChecked());
    h.Press(Qt::Key_F11);
    QTRY_VERIFY(!h.Window->isFullScreen());
    QVERIFY(!menus.FullScreen->isChecked());

    // The key caps are offered once Options gives a side the keyboard, and no longer once it
    // takes it away.
    QVERIFY(!menus.KeyCaps->isEnabled());
    h.Fakes.Dialogs.OnOptions = [&] { h.MatchTable().Settings.Device[0] = DeviceKeybd; };
    menus.Setup->trigger();
    QVERIFY(menus.KeyCaps->isEnabled());
    h.Fakes.Dialogs.OnOptions = [&] { h.MatchTable().Settings.Device[0] = DeviceMouse; };
    menus.Setup->trigger();
    QVERIFY(!menus.KeyCaps->isEnabled());
}

void BoardCommandsTest::aGuestsItemsFollowTheHostsMatch() {
    Harness h([](GameSettings& s) { s.Device[0] = DeviceKeybd; });
    h.ShowActive();
    const GameMenus& menus = h.Menus();
    StandInNetwork network;
    network.Level = 2;
    h.Window->SetNetwork(&network);
    QVERIFY(menus.Host->isEnabled() && menus.Join->isEnabled() && !menus.Leave->isEnabled());

    StandInLink guest(h.MatchTable(), false);
    h.Window->SetLink(&guest);
    QVERIFY(!menus.Start->isVisible());
    QVERIFY(!menus.Host->isEnabled() && !menus.Join->isEnabled() && menus.Leave->isEnabled());
    // The upper side is the host's: its keys are not this machine's to show.
    QVERIFY(menus.KeyCaps->isEnabled());
    for (const MatchState hostShows : {StateCountdown, StatePlaying, StateIdle}) {
        guest.ShowHostBoard(hostShows);
        QCOMPARE(menus.Stop->isEnabled(), hostShows != StateIdle);
        QCOMPARE(menus.Setup->isEnabled(), hostShows == StateIdle);
        for (int level = 0; level < LevelCount; ++level) {
            QVERIFY(!menus.Skill[static_cast<std::size_t>(level)]->isEnabled());
            QCOMPARE(menus.Skill[static_cast<std::size_t>(level)]->isChecked(), level == 2);
        }
    }
    h.Window->SetLink(nullptr);
    QVERIFY(menus.Start->isVisible() && menus.Start->isEnabled());
    QVERIFY(menus.Host->isEnabled() && menus.Join->isEnabled() && !menus.Leave->isEnabled());
    CompareGameItems(menus, StateIdle, 0);
    h.Window->SetNetwork(nullptr);
}

void BoardCommandsTest::aKeyThatEndsANetworkMatchStartsNoOther_data() {
    QTest::addColumn<bool>("hosting");
    QTest::newRow("a local match") << false;
    QTest::newRow("a network match") << true;
}

// Enter is the isse key and, once a match ends, the Start button's key. At the keyboard of a
// local match it starts the next match at once, for the one player there.
// A host still pressing it as the last card falls would deal the next match to a guest who
// has not seen the result: there it starts nothing for a moment, and a key held down never.
void BoardCommandsTest::aKeyThatEndsANetworkMatchStartsNoOther() {
    QFETCH(bool, hosting);
    Harness h;
    h.ShowActive();
    StandInNetwork network;
    StandInLink host(h.MatchTable(), true);
    if (hosting) {
        h.Window->SetNetwork(&network);
        h.Window->SetLink(&host);
    }
    const auto playToTheEnd = [&] {
        h.Press(Qt::Key_S, Qt::ControlModifier);
        h.Run(4000);
        h.LowerSideWins();
    };
    playToTheEnd();
    h.Press(Qt::Key_Return);
    if (!hosting) {
        QCOMPARE(h.Record().State, StateCountdown);
        return;
    }
    QCOMPARE(h.Record().State, StateIdle);
    QVERIFY(h.MatchTable().Scene.IsShown(MsgWinPic));
    QCOMPARE(host.Starts, 1);
    h.Fakes.Clock.Advance(800);
    h.Press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(h.Record().State, StateIdle);
    // Past the moment, a key held down since still starts nothing; a new press does.
    h.Fakes.Clock.Advance(400);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(h.Window->Board(), &held);
    QCOMPARE(h.Record().State, StateIdle);
    h.Press(Qt::Key_Return);
    QCOMPARE(h.Record().State, StateCountdown);
    QCOMPARE(host.Starts, 2);

    // Within the moment, what cannot be pressed by the way starts the match: Ctrl+S, and a
    // click on the Start button.
    h.Run(4000);
    h.LowerSideWins();
    h.Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.Record().State, StateCountdown);
    h.Run(4000);
    h.LowerSideWins();
    QTest::mouseClick(h.StartButton(), Qt::LeftButton);
    QCOMPARE(h.Record().State, StateCountdown);
    QCOMPARE(host.Starts, 4);
    h.Window->SetLink(nullptr);
    h.Window->SetNetwork(nullptr);
}

}  // namespace zoruka

QTEST_MAIN(zoruka::BoardCommandsTest)
#include "board_commands_test.moc"
