// Two board windows in one process, linked over real sockets on loopback: one hosts, one
// joins, as their players would from the menus and dialogs. A fault relay between them
// delays, stalls and cuts the link. What each player sees is checked: the board, the menus,
// the corner's status and the notices.

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <random>

#include "app/network_play.h"
#include "engine/match.h"
#include "link/board_picture.h"
#include "link/frame_reader.h"
#include "link/join_code.h"
#include "link/messages.h"
#include "tests/net/fault_relay.h"
#include "tests/support/board_points.h"
#include "tests/support/window_fakes.h"
#include "window/board_view.h"

namespace zoruka {
namespace {

// Every link time shrunk, so that a loss takes a second and a half.
LinkTimings Quick() {
    LinkTimings t;
    t.PingEvery = 100;
    t.SlowSilence = 500;
    t.LostSilence = 1500;
    t.InterruptedSilence = 1200;
    t.ResumeCountdown = 600;
    t.LongestInterruption = 2500;
    t.HelloWithin = 2000;
    t.WrongCodeDelay = 50;
    return t;
}

constexpr ProgramVersion ThisVersion{2, 0};

// One player: a board window on fakes, with network play.
struct Player {
    explicit Player(std::function<void(GameSettings&)> file)
        : Board(std::move(file)),
          Play(std::make_unique<NetworkPlay>(*Board.Window, Board.Fakes.Settings,
                                             Board.Fakes.Storage, Board.Fakes.BoxesInTurn,
                                             ThisVersion, Quick())) {
        // The table's clock moves with the master clock's beats, as on a real machine.
        QObject::connect(&Board.Window->MasterClock(), &QTimer::timeout,
                         [this] { Board.Fakes.Clock.Advance(MasterClockPeriod); });
        Board.Fakes.Boxes.OnShow = [this] { StatusUnderBoxes.push_back(Status()); };
    }

    BoardWindow& Window() { return *Board.Window; }
    BoardScene& Scene() { return Board.MatchTable().Scene; }
    QString Status() const { return Board.Window->NetworkStatusCorner()->text(); }
    const std::vector<std::string>& Boxes() const { return Board.Fakes.Boxes.Shown; }
    MatchState Shown() const {
        return Board.Window->Link() != nullptr ? Board.Window->Link()->ShownState()
                                               : Board.Window->MatchTable().Record.State;
    }
    QPoint PointOn(int control) { return testing::PointOn(Scene(), control); }
    void RefreshMenus() { emit Window().Menus().Game->aboutToShow(); }

    testing::WindowOnFakes Board;
    std::unique_ptr<NetworkPlay> Play;
    std::vector<QString> StatusUnderBoxes;  // the corner as each box opened
};

// The corner of a host that waits for a player with its code.
QString WaitingWith(std::uint32_t code) {
    return NetworkStatusText({NetworkStatusKind::Waiting, code, std::nullopt});
}

void HostSettings(GameSettings& settings) {
    settings.Skill = 2;
    // A board where nothing fits calls for the flip after half a second.
    settings.Times[2].Lock = 500;
    settings.Candy = FlagOn;
    settings.Device[0] = DeviceMouse;
    settings.Device[1] = DeviceKeybd;  // the host's own upper side, kept as it is
}

void GuestSettings(GameSettings& settings) {
    settings.Skill = 0;
    settings.Device[0] = DeviceMouse;
}

// A host on loopback that says what a test makes it say: it welcomes whoever calls, then
// writes the frames it is given, as a program that is not this game could.
class StandInHost {
  public:
    StandInHost() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            peer_ = server_.nextPendingConnection();
            QObject::connect(peer_, &QTcpSocket::readyRead, [this] { Read += peer_->readAll(); });
            Send(WelcomeMessage{ProtocolVersion, ThisVersion, DrawRejoinToken()});
            RulesMessage rules;
            rules.Level = 2;
            Send(rules);
        });
    }
    quint16 Port() const { return server_.serverPort(); }
    bool Called() const { return peer_ != nullptr; }
    bool Closed() const {
        return peer_.isNull() || peer_->state() != QAbstractSocket::ConnectedState;
    }
    // What the guest has said to it.
    QByteArray Read;
    void Send(const HostMessage& message) {
        const std::vector<std::uint8_t> frame = EncodeHostFrame(message);
        peer_->write(reinterpret_cast<const char*>(frame.data()),
                     static_cast<qint64>(frame.size()));
    }
    // The board in a state, as a host shows it.
    void ShowBoard(MatchState state) {
        BoardScene scene;
        scene.LayoutBoard();
        scene.ShowIdleScreen();
        Send(PictureMessage{++version_, 0, TakePicture(scene, static_cast<std::uint8_t>(state))});
    }

  private:
    QTcpServer server_;
    QPointer<QTcpSocket> peer_;
    std::uint32_t version_ = 0;
};

}  // namespace

class NetworkPlayTest : public QObject {
    Q_OBJECT

  private:
    // Hosts on a free port and joins it, through the relay when one is given.
    static void Link(Player& host, Player& guest,
                     const QString& address = QStringLiteral("127.0.0.1"),
                     testing::FaultRelay* relay = nullptr) {
        host.Play->StartHosting(0, DeviceMouse, false);
        QVERIFY(host.Play->Host() != nullptr);
        const int port = relay != nullptr ? relay->Port() : host.Play->ListeningPort();
        guest.Play->StartJoining(address, port, static_cast<int>(host.Play->Host()->JoinCode()),
                                 DeviceMouse);
        QTRY_VERIFY_WITH_TIMEOUT(guest.Window().Link() != nullptr, 5000);
        QTRY_COMPARE(host.Play->Host()->State(), HostState::Joined);
    }

    // The host's board shows these field cards and piles: the engine's record and its scene
    // change together, and the guest is sent the picture.
    static void SetPosition(Player& host, const std::array<CardCode, SlotCount>& lower,
                            const std::array<CardCode, SlotCount>& upper,
                            const std::array<CardCode, 2>& piles) {
        Table& table = host.Window().MatchTable();
        for (int slot = 0; slot < SlotCount; ++slot) {
            table.Record.FieldCard[0][At(slot)] = lower[At(slot)];
            table.Record.FieldCard[1][At(slot)] = upper[At(slot)];
            table.Scene.ShowCard(BaPic(slot), lower[At(slot)]);
            table.Scene.ShowCard(BaPic(SlotCount + slot), upper[At(slot)]);
        }
        table.Record.FieldCount = {SlotCount, SlotCount};
        for (int pile = 0; pile < 2; ++pile) {
            PutOnPile(table, pile, piles[At(pile)]);
        }
        table.Record.LastAction = table.Clock.Now();
        host.Window().ShowChanges();
    }

    static void StartAndWaitForPlay(Player& host, Player& guest) {
        host.Window().Menus().Start->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(host.Window().MatchTable().Record.State, StatePlaying, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(guest.Shown(), StatePlaying, 2000);
    }

  private slots:
    void aClickOnTheGuestsOwnCardReachesTheHostAndComesBack_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4") << QStringLiteral("127.0.0.1");
        QTest::newRow("IPv6") << QStringLiteral("[::1]");
    }
    void aClickOnTheGuestsOwnCardReachesTheHostAndComesBack() {
        QFETCH(QString, address);
        if (address.contains(QLatin1Char(':'))) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHostIPv6, 0)) {
                QSKIP("this machine has no IPv6 loopback");
            }
        }
        Player host(HostSettings);
        Player guest(GuestSettings);
        Link(host, guest, address);
        StartAndWaitForPlay(host, guest);
        Table& table = host.Window().MatchTable();

        // The guest's own row is the bottom one: its cards are the host's upper row. Its 4
        // fits the left pile, a 5, and nothing else fits either pile.
        constexpr CardCode four = 4;
        SetPosition(host, {22, 14, 27, 40}, {four, 13, 26, 39}, {5, 35});
        QTRY_VERIFY([&] {
            for (int slot = 0; slot < SlotCount; ++slot) {
                if (guest.Scene().ShownCard(BaPic(slot)) != table.Record.FieldCard[1][slot]) {
                    return false;
                }
            }
            return true;
        }());
        const QPoint at = guest.PointOn(BaPic(0));
        QVERIFY(at.x() >= 0);
        QTest::mouseClick(guest.Window().Board(), Qt::LeftButton, {}, at);
        // The host's engine played it, and the guest sees it on a pile.
        QTRY_VERIFY(table.Record.PileTop[0] == four || table.Record.PileTop[1] == four ||
                    table.Record.State != StatePlaying);
        QTRY_VERIFY([&] {
            for (int pile = 0; pile < 8; ++pile) {
                if (guest.Scene().ShownCard(DaiPic(pile)) == four) {
                    return true;
                }
            }
            return table.Record.State != StatePlaying;
        }());
        QVERIFY(host.Boxes().empty());
        QVERIFY(guest.Boxes().empty());
    }

    void theGuestsMenusAreTheHostsToCommand() {
        Player host(HostSettings);
        Player guest(GuestSettings);
        const QSize windowBefore = guest.Window().sizeHint();
        Link(host, guest);
        // The status in the corner takes none of the board's room.
        QTRY_VERIFY(!guest.Status().isEmpty());
        QCOMPARE(guest.Window().Board()->size(), QSize(BoardWidth, BoardHeight));
        QCOMPARE(guest.Window().sizeHint(), windowBefore);
        const GameMenus& menus = guest.Window().Menus();
        guest.RefreshMenus();
        QVERIFY(!menus.Start->isVisible());
        QVERIFY(!menus.Host->isEnabled() && !menus.Join->isEnabled() && menus.Leave->isEnabled());
        for (int level = 0; level < LevelCount; ++level) {
            QVERIFY(!menus.Skill[static_cast<std::size_t>(level)]->isEnabled());
            // The host's level is marked, not the guest's own.
            QCOMPARE(menus.Skill[static_cast<std::size_t>(level)]->isChecked(), level == 2);
        }
        QCOMPARE(guest.Board.Fakes.Settings.Skill, 0);
        QVERIFY(menus.Setup->isEnabled());
        QVERIFY(!guest.Window().Board()->StartButton()->isVisible());

        // Enter and Start start nothing on the guest.
        guest.Window().show();
        QTest::keyClick(&guest.Window(), Qt::Key_Return);
        menus.Start->trigger();
        QTest::qWait(300);
        QCOMPARE(host.Window().MatchTable().Record.State, StateIdle);

        StartAndWaitForPlay(host, guest);
        guest.RefreshMenus();
        QVERIFY(!menus.Setup->isEnabled());
        QVERIFY(menus.Stop->isEnabled());
        const int optionsBefore = guest.Board.Fakes.Dialogs.Options;
        menus.Setup->trigger();
        QCOMPARE(guest.Board.Fakes.Dialogs.Options, optionsBefore);
        // Stop asks the host, which halts the match for both.
        menus.Stop->trigger();
        QTRY_COMPARE(host.Window().MatchTable().Record.State, StateIdle);
        QTRY_COMPARE(guest.Shown(), StateIdle);
        QCOMPARE(host.Board.Fakes.Storage.ScoreSaves, 0);
        QVERIFY(guest.Boxes().empty() && host.Boxes().empty());
        // The host's own upper side stays its keyboard, and nobody drew its keys over the
        // guest's row.
        QCOMPARE(host.Board.Fakes.Settings.Device[1], DeviceKeybd);
        for (const GameSettings& saved : host.Board.Fakes.Storage.SavedSetups) {
            QCOMPARE(saved.Device[1], DeviceKeybd);
        }
    }

    // A sound error box stays open on the host for longer than a loss takes: frames keep
    // being read and answered, and what the guest sent meanwhile is applied once it closes.
    void aSoundErrorBoxOnTheHostLosesNothing() {
        Player host([](GameSettings& settings) {
            HostSettings(settings);
            settings.Sound = FlagOn;
        });
        Player guest(GuestSettings);
        host.Board.Fakes.Wave.Answer = false;
        Link(host, guest);
        bool stopAskedDuringTheBox = false;
        host.Board.Fakes.Boxes.OnShow = [&] {
            QEventLoop open;
            QTimer::singleShot(800, [&] {
                QCOMPARE(guest.Shown(), StateCountdown);
                guest.RefreshMenus();
                guest.Window().Menus().Stop->trigger();
                stopAskedDuringTheBox = true;
            });
            QTimer::singleShot(2 * Quick().LostSilence, &open, &QEventLoop::quit);
            open.exec();
        };
        host.Window().Menus().Start->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(stopAskedDuringTheBox, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(host.Window().MatchTable().Record.State, StateIdle, 5000);
        QTRY_COMPARE(guest.Shown(), StateIdle);
        QCOMPARE(host.Boxes().size(), std::size_t{1});  // the sound error, and no loss
        QVERIFY(guest.Boxes().empty());
        QCOMPARE(host.Play->Host()->State(), HostState::Joined);
        QVERIFY(guest.Window().Link() != nullptr);
    }

    // In a match the host's link beats with the master clock, so that the program wakes once
    // a tick: its driver waits for no beat of its own, yet the host still pings on time (the
    // round trip it measures follows a delay that comes in play) and still notices a guest
    // gone silent, and the two machines hear each other for longer than a lost link's silence.
    void theHostsLinkBeatsWithTheMasterClockInAMatch() {
        Player host(HostSettings);
        Player guest(GuestSettings);
        host.Play->StartHosting(0, DeviceMouse, false);
        testing::FaultRelay relay(host.Play->ListeningPort(), 29);
        Link(host, guest, QStringLiteral("127.0.0.1"), &relay);
        QVERIFY(host.Play->Connection()->BeatAwaited());
        StartAndWaitForPlay(host, guest);
        QVERIFY(host.Window().MasterClockRunning());
        QVERIFY(!host.Play->Connection()->BeatAwaited());
        relay.SetFaults({40, 0, false});
        QTRY_VERIFY_WITH_TIMEOUT(host.Play->Host()->RoundTripTime().value_or(0) >= 75,
                                 static_cast<int>(4 * Quick().PingEvery) + 500);
        relay.SetFaults({});
        QTest::qWait(static_cast<int>(Quick().LostSilence) + 500);
        QCOMPARE(host.Play->Host()->State(), HostState::Joined);
        QCOMPARE(guest.Play->Guest()->State(), GuestState::Joined);
        QVERIFY(!host.Play->Connection()->BeatAwaited());
        relay.Stall(true);
        QTRY_COMPARE_WITH_TIMEOUT(host.Status(), QStringLiteral("通信が遅れています…"),
                                  static_cast<int>(Quick().SlowSilence) + 700);
        relay.Stall(false);
        QVERIFY(host.Boxes().empty() && guest.Boxes().empty());
    }

    void theRoundTripShownIsTwiceTheOneWayDelay() {
        Player host(HostSettings);
        Player guest(GuestSettings);
        host.Play->StartHosting(0, DeviceMouse, false);
        testing::FaultRelay relay(host.Play->ListeningPort(), 7);
        relay.SetFaults({40, 4, false});
        Link(host, guest, QStringLiteral("127.0.0.1"), &relay);
        QTest::qWait(1500);
        for (Player* player : {&host, &guest}) {
            const std::optional<Tick> roundTrip = player == &host
                                                      ? host.Play->Host()->RoundTripTime()
                                                      : guest.Play->Guest()->RoundTripTime();
            QVERIFY(roundTrip.has_value());
            qInfo("round trip %lld ms at 40 ms each way", static_cast<long long>(*roundTrip));
            QVERIFY2(*roundTrip >= 75 && *roundTrip <= 120, "about twice the delay");
            QTRY_VERIFY(player->Status().contains(QStringLiteral(" ms")));
        }
    }

    void aShortStallShowsSlowAndPlayGoesOn() {
        Player host(HostSettings);
        Player guest(GuestSettings);
        host.Play->StartHosting(0, DeviceMouse, false);
        testing::FaultRelay relay(host.Play->ListeningPort(), 11);
        Link(host, guest, QStringLiteral("127.0.0.1"), &relay);
        StartAndWaitForPlay(host, guest);
        relay.Stall(true);
        QTRY_COMPARE_WITH_TIMEOUT(guest.Status(), QStringLiteral("通信が遅れています…"), 1200);
        QTRY_COMPARE_WITH_TIMEOUT(host.Status(), QStringLiteral("通信が遅れています…"), 1200);
        relay.Stall(false);
        QTRY_VERIFY_WITH_TIMEOUT(guest.Status().startsWith(QStringLiteral("対戦中")), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(host.Status().startsWith(QStringLiteral("対戦中")), 2000);
        QVERIFY(host.Boxes().empty() && guest.Boxes().empty());
        QVERIFY(guest.Window().Link() != nullptr);
    }

    // A stall longer than the loss limit between matches, but within the longest
    // interruption: both corners say the other player's connection is interrupted, then count
    // down once the link is back, and the match goes on, nothing lost and no box.
    void aStallWithinTheLongestInterruptionStandsTheMatchStill() {
        Player host(HostSettings);
        Player guest(GuestSettings);
        host.Play->StartHosting(0, DeviceMouse, false);
        testing::FaultRelay relay(host.Play->ListeningPort(), 17);
        Link(host, guest, QStringLiteral("127.0.0.1"), &relay);
        StartAndWaitForPlay(host, guest);
        relay.Stall(true);
        const QString interrupted = QStringLiteral("相手の接続が途切れています。待っています…");
        QTRY_COMPARE_WITH_TIMEOUT(host.Status(), interrupted, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(guest.Status(), interrupted, 2000);
        QVERIFY(!host.Window().MasterClock().isActive());
        // Silent longer than the loss limit outside a match, shorter than the longest
        // interruption.
        QTest::qWait(static_cast<int>(Quick().LostSilence - Quick().InterruptedSilence + 200));
        relay.Stall(false);
        QTRY_VERIFY_WITH_TIMEOUT(host.Status().endsWith(QStringLiteral("秒後に再開します")), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(guest.Status().endsWith(QStringLiteral("秒後に再開します")), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(host.Status().startsWith(QStringLiteral("対戦中")), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(guest.Status().startsWith(QStringLiteral("対戦中")), 2000);
        QCOMPARE(host.Window().MatchTable().Record.State, StatePlaying);
        QVERIFY(host.Window().MasterClock().isActive());
        QVERIFY(host.Boxes().empty() && guest.Boxes().empty());
        QVERIFY(guest.Window().Link() != nullptr);
    }

    // The connection itself is lost in play (a router restarts): the guest calls the host again
    // by itself, both corners say the other player's connection is interrupted and then count
    // down, and the same match goes on, with no box and the same link on both machines.
    void aGuestWhoseConnectionBreaksComesBackToTheSameMatch() {
        Player host(HostSettings);
        Player guest(GuestSettings);
        host.Play->StartHosting(0, DeviceMouse, false);
        testing::FaultRelay relay(host.Play->ListeningPort(), 23);
        Link(host, guest, QStringLiteral("127.0.0.1"), &relay);
        StartAndWaitForPlay(host, guest);
        const GuestLink* link = guest.Play->Guest();
        relay.Cut();
        QTRY_VERIFY(!host.Window().MasterClock().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(host.Status().endsWith(QStringLiteral("秒後に再開します")),
                                 2 * RedialEveryMs);
        QTRY_VERIFY_WITH_TIMEOUT(guest.Status().endsWith(QStringLiteral("秒後に再開します")), 1000);
        QCOMPARE(host.Play->Host()->State(), HostState::Joined);
        QTRY_VERIFY_WITH_TIMEOUT(host.Status().startsWith(QStringLiteral("対戦中")), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(guest.Status().startsWith(QStringLiteral("対戦中")), 2000);
        QCOMPARE(host.Window().MatchTable().Record.State, StatePlaying);
        QVERIFY(host.Window().MasterClock().isActive());
        QVERIFY(host.Boxes().empty() && guest.Boxes().empty());
        QCOMPARE(guest.Play->Guest(), link);
        QCOMPARE(guest.Shown(), StatePlaying);
    }

    void aStallPastTheLimitIsALossOnBothSidesWithNothingTallied() {
        Player host(HostSettings);
        Player guest(GuestSettings);
        // What a screen reader hears from each corner.
        std::vector<QString> heardOnHost;
        std::vector<QString> heardOnGuest;
        for (const auto& [player, listener] :
             {std::pair{&host, &heardOnHost}, std::pair{&guest, &heardOnGuest}}) {
            std::vector<QString>* heard = listener;
            // A notification that shows is what screen readers speak.
            player->Window().Board()->SetAccessibilityAnnouncer([heard](QAccessibleEvent* event) {
                if (event->type() == QAccessible::ObjectShow &&
                    event->accessibleInterface()->role() == QAccessible::Notification) {
                    heard->push_back(event->accessibleInterface()->text(QAccessible::Name));
                }
            });
        }
        host.Play->StartHosting(0, DeviceMouse, false);
        const std::uint32_t code = host.Play->Host()->JoinCode();
        testing::FaultRelay relay(host.Play->ListeningPort(), 13);
        Link(host, guest, QStringLiteral("127.0.0.1"), &relay);
        StartAndWaitForPlay(host, guest);
        relay.Stall(true);
        const std::string notice = NetworkNoticeText(NetworkNotice::Lost).toStdString();
        QTRY_COMPARE_WITH_TIMEOUT(host.Boxes(), std::vector<std::string>{notice}, 4000);
        QTRY_COMPARE_WITH_TIMEOUT(guest.Boxes(), std::vector<std::string>{notice}, 4000);
        QCOMPARE(host.Window().MatchTable().Record.State, StateIdle);
        QCOMPARE(host.Board.Fakes.Storage.ScoreSaves, 0);
        QCOMPARE(guest.Board.Fakes.Storage.ScoreSaves, 0);
        // Under the box the corner already shows what follows the loss.
        QCOMPARE(host.StatusUnderBoxes, std::vector<QString>{WaitingWith(code)});
        QCOMPARE(guest.StatusUnderBoxes, std::vector<QString>{QString()});
        // The guest plays on its own again; the host waits with the same code.
        QTRY_VERIFY(guest.Window().Link() == nullptr);
        QVERIFY(guest.Window().Board()->StartButton()->isVisible() || !guest.Window().isVisible());
        QCOMPARE(host.Play->Host()->State(), HostState::Listening);
        QCOMPARE(host.Play->Host()->JoinCode(), code);
        QVERIFY(host.Status().contains(QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'))));
        // Each heard the state change into play and the notice, once; news that waited for a
        // box to close is told together.
        for (const std::vector<QString>* heard : {&heardOnHost, &heardOnGuest}) {
            QTRY_COMPARE(std::count_if(heard->begin(), heard->end(),
                                       [&notice](const QString& text) {
                                           return text.contains(QString::fromStdString(notice));
                                       }),
                         1);
            QVERIFY(std::any_of(heard->begin(), heard->end(), [](const QString& text) {
                return text.contains(QStringLiteral("対戦中"));
            }));
        }
        relay.Stall(false);
    }

    // Leaving in the middle of a match halts it on both machines and counts it on neither;
    // the other player is told once. The one who left plays on their own again.
    void leavingMidMatchHaltsItForBoth_data() {
        QTest::addColumn<bool>("guestLeaves");
        QTest::newRow("the guest leaves") << true;
        QTest::newRow("the host leaves") << false;
    }
    void leavingMidMatchHaltsItForBoth() {
        QFETCH(bool, guestLeaves);
        Player host(HostSettings);
        Player guest(GuestSettings);
        Link(host, guest);
        StartAndWaitForPlay(host, guest);
        Player& leaving = guestLeaves ? guest : host;
        Player& staying = guestLeaves ? host : guest;
        leaving.RefreshMenus();
        QVERIFY(leaving.Window().Menus().Leave->isEnabled());
        leaving.Window().Menus().Leave->trigger();
        QTRY_COMPARE(host.Window().MatchTable().Record.State, StateIdle);
        QTRY_COMPARE_WITH_TIMEOUT(staying.Boxes().size(), std::size_t{1}, 3000);
        QCOMPARE(staying.Boxes().front(), NetworkNoticeText(NetworkNotice::Lost).toStdString());
        // The corner under the box: a host waiting for the next guest, a guest on its own.
        QCOMPARE(staying.StatusUnderBoxes,
                 std::vector<QString>{guestLeaves ? WaitingWith(host.Play->Host()->JoinCode())
                                                  : QString()});
        QVERIFY(leaving.Boxes().empty());
        QVERIFY(leaving.Window().Link() == nullptr);
        QCOMPARE(host.Board.Fakes.Storage.ScoreSaves, 0);
        QCOMPARE(guest.Board.Fakes.Storage.ScoreSaves, 0);
        // The guest is on its own again either way; a host whose guest left waits for the next.
        QTRY_VERIFY(guest.Window().Link() == nullptr);
        if (guestLeaves) {
            QCOMPARE(host.Play->Host()->State(), HostState::Listening);
        }
        leaving.RefreshMenus();
        QVERIFY(leaving.Window().Menus().Start->isVisible());
        QVERIFY(leaving.Window().Menus().Host->isEnabled() &&
                leaving.Window().Menus().Join->isEnabled());
    }

    // Callers who never join (a web browser, random bytes, a hello that is no hello of ours,
    // and callers who say nothing for the whole hello time) leave a waiting host as it was:
    // no box, no window, and the guest with the code joins after them.
    void strangersWhoNeverJoinLeaveTheHostSilent() {
        Player host(HostSettings);
        Player guest(GuestSettings);
        host.Play->StartHosting(0, DeviceMouse, false);
        const quint16 port = host.Play->ListeningPort();
        const std::uint32_t code = host.Play->Host()->JoinCode();
        const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
        std::mt19937 random(5);
        QByteArray badHello = [] {
            const std::vector<std::uint8_t> hello = EncodeGuestFrame(HelloMessage{});
            QByteArray bytes(reinterpret_cast<const char*>(hello.data()),
                             static_cast<qsizetype>(hello.size()));
            bytes[3] = 'X';  // the first letter of the magic word
            return bytes;
        }();
        const QByteArray webRequest("GET / HTTP/1.1\r\nHost: localhost\r\n\r\n");
        // 200 callers, ten at a time, each closed by the host before the next ten call.
        QElapsedTimer spent;
        spent.start();
        for (int batch = 0; batch < 20 && spent.elapsed() < 10000; ++batch) {
            std::vector<std::unique_ptr<QTcpSocket>> callers;
            for (int i = 0; i < 10; ++i) {
                auto stranger = std::make_unique<QTcpSocket>();
                QByteArray said;
                switch (i % 3) {
                    case 0:
                        said = webRequest;
                        break;
                    case 1:
                        said = QByteArray(64, '\0');
                        for (char& byte : said) {
                            byte = static_cast<char>(random() & 0xFF);
                        }
                        break;
                    default:
                        said = badHello;
                        break;
                }
                QTcpSocket* socket = stranger.get();
                QObject::connect(socket, &QTcpSocket::connected, socket,
                                 [socket, said] { socket->write(said); });
                socket->connectToHost(QHostAddress::LocalHost, port);
                callers.push_back(std::move(stranger));
            }
            QTRY_VERIFY_WITH_TIMEOUT(std::all_of(callers.begin(), callers.end(),
                                                 [](const auto& socket) {
                                                     return socket->state() ==
                                                            QAbstractSocket::UnconnectedState;
                                                 }),
                                     3000);
            QVERIFY(QApplication::topLevelWidgets().size() <= windowsBefore);
        }
        // Then two who say nothing: they are closed at the hello time.
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < 2; ++i) {
            silent.push_back(std::make_unique<QTcpSocket>());
            silent.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        for (const auto& socket : silent) {
            QTRY_VERIFY_WITH_TIMEOUT(socket->state() == QAbstractSocket::UnconnectedState,
                                     static_cast<int>(Quick().HelloWithin) + 2000);
        }
        QTest::qWait(100);
        QCOMPARE(host.Boxes(), std::vector<std::string>{});
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
        QCOMPARE(host.Play->Host()->JoinCode(), code);
        Link(host, guest);
        QVERIFY(host.Boxes().empty() && guest.Boxes().empty());
    }

    // A box asked for while another is open waits for it to close: the loss of the guest while
    // the host's sound error box is open is told after it, never inside it.
    void aNoticeNeverOpensInsideAnotherBox() {
        Player host([](GameSettings& settings) {
            HostSettings(settings);
            settings.Sound = FlagOn;
        });
        Player guest(GuestSettings);
        host.Board.Fakes.Wave.Answer = false;
        host.Play->StartHosting(0, DeviceMouse, false);
        testing::FaultRelay relay(host.Play->ListeningPort(), 19);
        Link(host, guest, QStringLiteral("127.0.0.1"), &relay);
        int open = 0;
        int mostOpen = 0;
        host.Board.Fakes.Boxes.OnShow = [&] {
            mostOpen = std::max(mostOpen, ++open);
            if (host.Boxes().size() == 1) {
                // The sound error box stays open past the loss of the guest, whose way to the
                // host is gone for good.
                relay.Shut();
                QEventLoop box;
                QTimer::singleShot(2 * Quick().LostSilence, &box, &QEventLoop::quit);
                box.exec();
            }
            --open;
        };
        host.Window().Menus().Start->trigger();
        const std::vector<std::string> told{"サウンド・エラー",
                                            NetworkNoticeText(NetworkNotice::Lost).toStdString()};
        QTRY_COMPARE_WITH_TIMEOUT(host.Boxes(), told, 3 * Quick().LostSilence);
        QCOMPARE(mostOpen, 1);
    }

    // The guest counts a result only for a match its board showed in play, once, with the
    // play time its own clock saw: a host that claims more changes nothing in its file.
    void theGuestCountsOnlyWhatItSawPlayed_data() {
        QTest::addColumn<bool>("shownInPlay");
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("claimedMs");
        QTest::newRow("200 wins of no match") << false << 200 << 1;
        QTest::newRow("a win of 24.8 days of no match") << false << 1 << 0x7FFFFFFF;
        QTest::newRow("200 wins of one match") << true << 200 << 1;
        QTest::newRow("a win of 24.8 days of one match") << true << 1 << 0x7FFFFFFF;
    }
    void theGuestCountsOnlyWhatItSawPlayed() {
        QFETCH(bool, shownInPlay);
        QFETCH(int, results);
        QFETCH(int, claimedMs);
        Player guest(GuestSettings);
        const GameSettings before = guest.Board.Fakes.Settings;
        StandInHost host;
        guest.Play->StartJoining(QStringLiteral("127.0.0.1"), host.Port(), 1, DeviceMouse);
        QTRY_VERIFY(guest.Window().Link() != nullptr);
        constexpr int shownMs = 300;
        QElapsedTimer inPlay;
        if (shownInPlay) {
            host.ShowBoard(StateCountdown);
            host.ShowBoard(StatePlaying);
            QTRY_COMPARE(guest.Shown(), StatePlaying);
            inPlay.start();
            QTest::qWait(shownMs + 10);  // a little more, as both clocks count whole milliseconds
            host.ShowBoard(StateIdle);
        }
        for (int i = 0; i < results; ++i) {
            host.Send(MatchOverMessage{SideOutcome::Won, 2, static_cast<std::uint32_t>(claimedMs)});
        }
        QTest::qWait(300);
        const qint64 mostShownMs = shownInPlay ? inPlay.elapsed() : 0;
        QVERIFY(guest.Window().Link() != nullptr);
        const GameSettings& after = guest.Board.Fakes.Settings;
        const int counted = shownInPlay ? 1 : 0;
        QCOMPARE(guest.Board.Fakes.Storage.ScoreSaves, counted);
        QCOMPARE(after.Scores[2].Win, before.Scores[2].Win + counted);
        QCOMPARE(after.Records[2].Streak, before.Records[2].Streak + counted);
        if (shownInPlay) {
            QVERIFY2(after.Records[2].FastestWin >= shownMs &&
                         after.Records[2].FastestWin <= mostShownMs,
                     "the time the guest's board showed the match in play");
        } else {
            QCOMPARE(after.Records[2].FastestWin, before.Records[2].FastestWin);
        }
        for (int level = 0; level < LevelCount; ++level) {
            if (level != 2 || !shownInPlay) {
                QCOMPARE(after.Scores[static_cast<std::size_t>(level)].Win,
                         before.Scores[static_cast<std::size_t>(level)].Win);
            }
        }
    }

    // A host that floods its guest with pings is left for the flood: far from every ping is
    // answered, and the guest plays on its own again.
    void aHostFloodingPingsIsLeft() {
        Player guest(GuestSettings);
        StandInHost host;
        guest.Play->StartJoining(QStringLiteral("127.0.0.1"), host.Port(), 1, DeviceMouse);
        QTRY_VERIFY(guest.Window().Link() != nullptr);
        constexpr int pingsPerBurst = 200;
        QElapsedTimer spent;
        spent.start();
        for (int burst = 0; burst < 100 && !host.Closed() && spent.elapsed() < 2000; ++burst) {
            for (int i = 0; i < pingsPerBurst; ++i) {
                host.Send(PingMessage{static_cast<std::uint32_t>(i)});
            }
            QTest::qWait(10);
        }
        QTRY_VERIFY_WITH_TIMEOUT(guest.Window().Link() == nullptr, 2000);
        std::vector<GuestMessage> said;
        FrameReader reader(LongestGuestFrame);
        std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(host.Read.data()),
                                           static_cast<std::size_t>(host.Read.size()));
        while (!rest.empty() && reader.Fault() == LinkFault::None) {
            rest = rest.subspan(reader.Feed(rest));
            if (reader.FrameReady()) {
                said.push_back(DecodeGuestFrame(reader.TakeFrame()).Value);
            }
        }
        QVERIFY(!said.empty());
        QCOMPARE(said.back(), GuestMessage{ByeMessage{LinkFault::Flood}});
        const auto pongs = std::count_if(said.begin(), said.end(), [](const GuestMessage& m) {
            return std::holds_alternative<PongMessage>(m);
        });
        QVERIFY2(pongs <= static_cast<long>(LinkTimings{}.MostHostFrames), "a flood is cut off");
    }

    // A guest whose every byte comes on its own still joins and sees the match.
    void aLinkOfSingleByteWritesPlays() {
        Player host(HostSettings);
        Player guest(GuestSettings);
        host.Play->StartHosting(0, DeviceMouse, false);
        testing::FaultRelay relay(host.Play->ListeningPort(), 17);
        relay.SetFaults({0, 0, true});
        Link(host, guest, QStringLiteral("127.0.0.1"), &relay);
        StartAndWaitForPlay(host, guest);
    }

    // The dialogs: the host's closes when a guest joins; a wrong code and a busy host are
    // told inline in the Join dialog, and the match in progress goes on.
    void theDialogsTellHowAJoinWent() {
        Player host(HostSettings);
        Player guest(GuestSettings);
        Player third(GuestSettings);
        host.Play->HostMatch();
        auto* hostDialog = host.Window().findChild<HostDialog*>();
        QVERIFY(hostDialog != nullptr && hostDialog->isVisible());
        // A port free now: the dialog takes none below 1024, and a fixed one may be taken by
        // another program, or another run of this test.
        quint16 freePort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::Any, 0));
            freePort = probe.serverPort();
        }
        hostDialog->findChild<QSpinBox*>(QStringLiteral("TxtPort"))->setValue(freePort);
        hostDialog->findChild<QPushButton*>(QStringLiteral("CmdListen"))->click();
        QVERIFY(host.Play->Host() != nullptr);
        const QString code = QString::number(host.Play->Host()->JoinCode()).rightJustified(6, '0');
        QCOMPARE(hostDialog->findChild<QLabel*>(QStringLiteral("TxtCode"))->text().remove(' '),
                 code);
        const int port = host.Play->ListeningPort();

        auto join = [port](Player& player, const QString& typed) {
            player.Play->JoinMatch();
            auto* dialog = player.Window().findChild<JoinDialog*>();
            dialog->findChild<QLineEdit*>(QStringLiteral("TxtAddress"))
                ->setText(QStringLiteral("127.0.0.1"));
            dialog->findChild<QSpinBox*>(QStringLiteral("TxtPort"))->setValue(port);
            dialog->findChild<QLineEdit*>(QStringLiteral("TxtCode"))->setText(typed);
            dialog->findChild<QPushButton*>(QStringLiteral("CmdJoin"))->click();
            return QPointer<JoinDialog>(dialog);
        };
        const QString wrong =
            code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
        QPointer<JoinDialog> first = join(guest, wrong);
        QTRY_COMPARE(first->findChild<QLabel*>(QStringLiteral("TxtStatus"))->text(),
                     QStringLiteral("番号がちがいます"));
        first->findChild<QLineEdit*>(QStringLiteral("TxtCode"))->setText(code);
        first->findChild<QPushButton*>(QStringLiteral("CmdJoin"))->click();
        QTRY_VERIFY(guest.Window().Link() != nullptr);
        QTRY_VERIFY(first.isNull() || !first->isVisible());
        QTRY_VERIFY(hostDialog == nullptr || !host.Window().findChild<HostDialog*>() ||
                    !host.Window().findChild<HostDialog*>()->isVisible());
        const std::vector<GameSettings>& saved = guest.Board.Fakes.Storage.SavedNetworks;
        QVERIFY(!saved.empty());
        QCOMPARE(saved.back().Network.Address, std::string("127.0.0.1"));

        StartAndWaitForPlay(host, guest);
        QPointer<JoinDialog> late = join(third, code);
        QTRY_COMPARE(late->findChild<QLabel*>(QStringLiteral("TxtStatus"))->text(),
                     QStringLiteral("対戦中です"));
        QVERIFY(third.Window().Link() == nullptr);
        QCOMPARE(host.Window().MatchTable().Record.State, StatePlaying);
        QVERIFY(guest.Window().Link() != nullptr);
        QVERIFY(host.Boxes().empty() && guest.Boxes().empty());
    }
};

}  // namespace zoruka

QTEST_MAIN(zoruka::NetworkPlayTest)
#include "network_play_test.moc"
