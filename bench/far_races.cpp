// One side of the race bench across a distance (bench/far_races.sh): a board window and the
// real network play over real sockets, run as the host in one network namespace and as the
// guest in another. Race after race, the host sets a position where the host's 6 and the
// guest's 4 in each one's slot 0 both fit pile 0 (top 5), and once one lies there the other
// does not; each player clicks its card a reaction time after the position shows on its own
// board, drawn from the same seeded sequence on both sides (200-320 ms, as a person answers
// a change they wait for). The host prints the share of races each side won.
//
//   QT_QPA_PLATFORM=offscreen far_races host <port> <even out: 0|1> <races> <folder>
//   QT_QPA_PLATFORM=offscreen far_races guest <address> <port> <races> <folder>
//
// The host writes its join code to <folder>/code, where the guest reads it.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "app/network_play.h"
#include "engine/match.h"
#include "tests/support/board_points.h"
#include "window/board_view.h"
#include "window/message_boxes.h"
#include "window/stand_in_services.h"

namespace zoruka {
namespace {

constexpr CardCode Six = 6;
constexpr CardCode Four = 4;
constexpr CardCode LeftTop = 5;
constexpr CardCode RightTop = 10;
constexpr Tick FastestReaction = 200;
constexpr Tick SlowestReaction = 320;

class SilentBoxes final : public MessageBoxes {
  public:
    void ShowMessage(const std::string& text) override { std::printf("box: %s\n", text.c_str()); }
};

// One player's program: no sound, the mouse, quick timings at the level played.
struct Machine {
    Machine() {
        Settings.Sound = FlagOff;
        Settings.Skill = 1;
        Settings.Device = {DeviceMouse, DevicePaso};
        Window = std::make_unique<BoardWindow>(
            Settings, WindowServices{Storage, Help, Wave, Boxes, Dialogs, Clock, Random});
        Play =
            std::make_unique<NetworkPlay>(*Window, Settings, Storage, Boxes, ProgramVersion{2, 0});
        Window->show();
    }
    GameSettings Settings = InitialSettings();
    NoSettingsStorage Storage;
    NoHelpViewer Help;
    NoWaveOutput Wave;
    SilentBoxes Boxes;
    NoGameDialogs Dialogs;
    SteadyTickSource Clock;
    SeededRandom Random{7};
    std::unique_ptr<BoardWindow> Window;
    std::unique_ptr<NetworkPlay> Play;
};

void Click(Machine& machine, int control) {
    const QPoint at = testing::PointOn(machine.Window->MatchTable().Scene, control);
    if (at.x() >= 0) {
        QTest::mouseClick(machine.Window->Board(), Qt::LeftButton, {}, at);
    }
}

// Each race's two reactions, the same on both machines.
struct Reactions {
    std::mt19937_64 Draw{2027};
    std::array<Tick, 2> Next() {
        const Tick host =
            FastestReaction + static_cast<Tick>(Draw() % (SlowestReaction - FastestReaction + 1));
        const Tick guest =
            FastestReaction + static_cast<Tick>(Draw() % (SlowestReaction - FastestReaction + 1));
        return {host, guest};
    }
};

void RunFor(qint64 ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

// Every other field card fits nothing: the host's aces, the guest's kings.
void SetPosition(Machine& host) {
    Table& t = host.Window->MatchTable();
    const std::array<CardCode, 4> lower = {Six, 14, 27, 40};
    const std::array<CardCode, 4> upper = {Four, 13, 26, 39};
    for (int slot = 0; slot < 4; ++slot) {
        t.Record.FieldCard[0][At(slot)] = lower[At(slot)];
        t.Record.FieldCard[1][At(slot)] = upper[At(slot)];
        t.Scene.ShowCard(BaPic(slot), lower[At(slot)]);
        t.Scene.ShowCard(BaPic(4 + slot), upper[At(slot)]);
    }
    t.Record.FieldCount = {4, 4};
    PutOnPile(t, 0, LeftTop);
    PutOnPile(t, 1, RightTop);
    t.Record.LastAction = t.Clock.Now();
    host.Window->ShowChanges();
}

int Host(int port, bool evenOut, int races, const QString& folder) {
    Machine host;
    host.Play->StartHosting(port, DeviceMouse, evenOut);
    QSaveFile code(folder + QStringLiteral("/code"));
    if (!code.open(QIODevice::WriteOnly)) {
        return 1;
    }
    code.write(QByteArray::number(host.Play->Host()->JoinCode()));
    code.commit();
    QElapsedTimer waited;
    waited.start();
    while (host.Play->Host()->State() != HostState::Joined && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (host.Play->Host()->State() != HostState::Joined) {
        std::fprintf(stderr, "the guest did not join\n");
        return 1;
    }
    RunFor(2000);  // the pings measure the round trip
    Table& table = host.Window->MatchTable();
    Reactions reactions;
    int hostWon = 0;
    int guestWon = 0;
    for (int race = 0; race < races; ++race) {
        if (table.Record.State != StatePlaying) {
            host.Window->Menus().Start->trigger();
            waited.restart();
            while (table.Record.State != StatePlaying && waited.elapsed() < 20000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            }
            RunFor(1000);  // until the guest's board shows play too
        }
        const auto [hostReaction, guestReaction] = reactions.Next();
        SetPosition(host);
        RunFor(hostReaction);
        Click(host, BaPic(0));
        // Long enough for the position to reach the guest and its press to come back, twice
        // over.
        const Tick roundTrip = host.Play->Host()->RoundTripTime().value_or(0);
        RunFor(guestReaction + 2 * roundTrip + 500);
        const CardCode top = table.Record.PileTop[0];
        hostWon += top == Six ? 1 : 0;
        guestWon += top == Four ? 1 : 0;
    }
    const int decided = std::max(1, hostWon + guestWon);
    const std::optional<Tick> trip = host.Play->Host()->RoundTripTime();
    std::printf(
        "round trip %lld ms, even out %s: host %d, guest %d of %d races; host %.1f %%, "
        "guest %.1f %%\n",
        static_cast<long long>(trip.value_or(-1)), evenOut ? "on" : "off", hostWon, guestWon, races,
        100.0 * hostWon / decided, 100.0 * guestWon / decided);
    return 0;
}

// The guest's own slot 0 holds its 4 and the host's (its upper row) the host's 6.
bool PositionShown(const BoardScene& scene) {
    return scene.ShownCard(BaPic(0)) == Four && scene.ShownCard(BaPic(4)) == Six;
}

int Guest(const QString& address, int port, int races, const QString& folder) {
    QFile code(folder + QStringLiteral("/code"));
    QElapsedTimer waited;
    waited.start();
    while (!code.exists() && waited.elapsed() < 20000) {
        RunFor(50);
    }
    if (!code.open(QIODevice::ReadOnly)) {
        return 1;
    }
    Machine guest;
    guest.Play->StartJoining(address, port, code.readAll().toInt(), DeviceMouse);
    const BoardScene& scene = guest.Window->MatchTable().Scene;
    Reactions reactions;
    // Every race lasts under two seconds; the whole run is bounded by that.
    const qint64 most = 30000 + 4000LL * races;
    waited.restart();
    for (int race = 0; race < races && waited.elapsed() < most; ++race) {
        const Tick reaction = reactions.Next()[1];
        while (!PositionShown(scene) && waited.elapsed() < most) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        RunFor(reaction);
        Click(guest, BaPic(0));
        // The race is over on this board once the position changes.
        while (PositionShown(scene) && waited.elapsed() < most) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
    }
    RunFor(1000);
    return 0;
}

}  // namespace
}  // namespace zoruka

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString role = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (role == QLatin1String("host") && argc == 6) {
        return zoruka::Host(std::atoi(argv[2]), std::atoi(argv[3]) != 0, std::atoi(argv[4]),
                            QString::fromLocal8Bit(argv[5]));
    }
    if (role == QLatin1String("guest") && argc == 6) {
        return zoruka::Guest(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
                             std::atoi(argv[4]), QString::fromLocal8Bit(argv[5]));
    }
    std::fprintf(stderr,
                 "usage: far_races host <port> <even out: 0|1> <races> <folder>\n"
                 "       far_races guest <address> <port> <races> <folder>\n");
    return 2;
}
