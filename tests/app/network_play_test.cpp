// Two board windows in one process, linked over real sockets on loopback: one hosts, one
// joins, as their players would from the menus and dialogs. A fault relay between them
// delays, stalls and cuts the link. What each player sees is checked: the board, the menus,
// the corner's status and the notices.

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "app/network_play.h"
#include "engine/match.h"
#include "tests/net/fault_relay.h"
#include "tests/support/window_fakes.h"
#include "window/board_view.h"

namespace zoruka {
namespace {

class MemoryStore final : public NetworkStore {
  public:
    NetworkSettings Load() override { return Saved; }
    void Save(const NetworkSettings& network) override { Saved = network; }
    NetworkSettings Saved;
};

// Every link time shrunk, so that a loss takes a second and a half.
LinkTimings Quick() {
    LinkTimings t;
    t.PingEvery = 100;
    t.SlowSilence = 500;
    t.LostSilence = 1500;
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
                                             Board.Fakes.Storage, Store, Board.Fakes.Boxes,
                                             ThisVersion, Quick())) {
        // The table's clock moves with the master clock's beats, as on a real machine.
        QObject::connect(&Board.Window->MasterClock(), &QTimer::timeout,
                         [this] { Board.Fakes.Clock.Advance(MasterClockPeriod); });
    }

    BoardWindow& Window() { return *Board.Window; }
    BoardScene& Scene() { return Board.MatchTable().Scene; }
    QString Status() const { return Board.Window->NetworkStatusCorner()->text(); }
    const std::vector<std::string>& Boxes() const { return Board.Fakes.Boxes.Shown; }
    MatchState Shown() const {
        return Board.Window->Link() != nullptr ? Board.Window->Link()->ShownState()
                                               : Board.Window->MatchTable().Record.State;
    }
    // A point where the control is the top-most one, on the board at 100 %.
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
    void RefreshMenus() { emit Window().Menus().Game->aboutToShow(); }

    testing::WindowOnFakes Board;
    MemoryStore Store;
    std::unique_ptr<NetworkPlay> Play;
};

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

        // The guest's own row is the bottom one: its cards are the host's upper row.
        QTRY_VERIFY([&] {
            for (int slot = 0; slot < SlotCount; ++slot) {
                if (guest.Scene().ShownCard(BaPic(slot)) != table.Record.FieldCard[1][slot]) {
                    return false;
                }
            }
            return true;
        }());
        // Waits for one of them to fit a pile, and clicks it on the guest's board. Meanwhile
        // the host's player plays what fits of their own, and when nothing fits, each player
        // calls the flip on their own hand pile.
        std::optional<int> played;
        for (int wait = 0; wait < 3000 && !played; ++wait) {
            // The host's player plays a card of their own that fits, now and then.
            for (int slot = 0; slot < SlotCount && wait % 20 == 19; ++slot) {
                const CardCode card = table.Record.FieldCard[0][slot];
                if (card != NoCard &&
                    ChoosePile(table, card, PileChoice::Either) != PileChoice::None) {
                    QTest::mouseClick(host.Window().Board(), Qt::LeftButton, {},
                                      host.PointOn(BaPic(slot)));
                    break;
                }
            }
            if (wait % 30 == 29) {
                for (Player* player : {&host, &guest}) {
                    const QPoint hand = player->PointOn(TePic(0));
                    if (hand.x() >= 0) {
                        QTest::mouseClick(player->Window().Board(), Qt::LeftButton, {}, hand);
                    }
                }
            }
            for (int slot = 0; slot < SlotCount && !played; ++slot) {
                const CardCode card = table.Record.FieldCard[1][slot];
                if (card != NoCard &&
                    ChoosePile(table, card, PileChoice::Either) != PileChoice::None &&
                    guest.Scene().ShownCard(BaPic(slot)) == card) {
                    const QPoint at = guest.PointOn(BaPic(slot));
                    QVERIFY(at.x() >= 0);
                    QTest::mouseClick(guest.Window().Board(), Qt::LeftButton, {}, at);
                    played = card;
                }
            }
            if (!played) {
                QTest::qWait(10);
            }
        }
        if (!played) {
            QFAIL("no card of the upper row fitted in thirty seconds");
        }
        // The host's engine played it, and the guest sees it on a pile.
        QTRY_VERIFY(table.Record.PileTop[0] == *played || table.Record.PileTop[1] == *played ||
                    table.Record.State != StatePlaying);
        QTRY_VERIFY([&] {
            for (int pile = 0; pile < 8; ++pile) {
                if (guest.Scene().ShownCard(DaiPic(pile)) == *played) {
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
        QCOMPARE(guest.Store.Saved.Address, std::string("127.0.0.1"));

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
