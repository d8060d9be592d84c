// Network play on loopback, measured: two board windows in one process (offscreen), linked
// through real sockets on 127.0.0.1, each lower side played by a bot that clicks a fitting card
// of its own row after a seeded think time and calls the flip when nothing fits. Prints:
//   - the guest's click to its changed board (median and 95th percentile), against one beat;
//   - the bytes per second each way over each match, and in its busiest second.
//   QT_QPA_PLATFORM=offscreen build/bench/network_bench [matches]

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "app/network_play.h"
#include "engine/match.h"
#include "tests/support/board_points.h"
#include "window/board_view.h"
#include "window/message_boxes.h"
#include "window/stand_in_services.h"

namespace zoruka {
namespace {

// Prints the text instead of opening a box, since nobody is there to close one.
class SilentBoxes final : public MessageBoxes {
  public:
    void ShowMessage(const std::string& text) override { std::printf("box: %s\n", text.c_str()); }
};

// One player's program: no sound, mouse fouls forgiven, quick timings at the level played.
struct Machine {
    explicit Machine(std::uint64_t seed) : Random(seed) {
        // The settings are filled in before the window and the network play are built on them.
        Settings.Sound = FlagOff;
        Settings.Candy = FlagOn;
        Settings.Skill = 1;
        // The index must be the level set in Skill above, or the match would run on the timings of
        // another level.
        Settings.Times[1] = {300, 60, 50, 400, 0, 0};
        Window = std::make_unique<BoardWindow>(
            Settings, WindowServices{Storage, Help, Wave, Boxes, Dialogs, Clock, Random});
        Play =
            std::make_unique<NetworkPlay>(*Window, Settings, Storage, Boxes, ProgramVersion{2, 0});
    }
    GameSettings Settings = InitialSettings();
    NoSettingsStorage Storage;
    NoHelpViewer Help;
    NoWaveOutput Wave;
    SilentBoxes Boxes;
    NoGameDialogs Dialogs;
    SteadyTickSource Clock;
    SeededRandom Random;
    // Declared after the services it is given, and Play after the window it is given. Members are
    // destroyed in reverse order, so each goes before what it was built on.
    std::unique_ptr<BoardWindow> Window;
    std::unique_ptr<NetworkPlay> Play;
};

// Clicks through the window's own mouse handling, as a player would. A negative x means there is
// no point to press on that control, and the click is dropped.
void Click(Machine& machine, int control) {
    const QPoint at = testing::PointOn(machine.Window->MatchTable().Scene, control);
    if (at.x() >= 0) {
        QTest::mouseClick(machine.Window->Board(), Qt::LeftButton, {}, at);
    }
}

// A bot's next field slot whose card fits, by the host's record (the one truth), or nothing.
std::optional<int> FittingSlot(Table& table, int side) {
    for (int slot = 0; slot < SlotCount; ++slot) {
        const CardCode card = table.Record.FieldCard[side][slot];
        // Empty slots are passed over before a pile is sought; the lowest slot that fits wins.
        if (card != NoCard && ChoosePile(table, card, PileChoice::Either) != PileChoice::None) {
            return slot;
        }
    }
    return std::nullopt;
}

// Sorts its own copy, so the caller's order stays. Of 10 values, a share of 0.5 takes index 5 and
// 0.95 takes index 9; the cap keeps a share of 1 inside the list.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

}  // namespace
}  // namespace zoruka

int main(int argc, char* argv[]) {
    using namespace zoruka;
    QApplication app(argc, argv);
    const int matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    Machine host(1);
    Machine guest(2);
    host.Window->show();
    guest.Window->show();
    // Port 0 lets the system pick a free one. Hosting must come first, because the guest needs the
    // port and the join code that result from it.
    host.Play->StartHosting(0, DeviceMouse, false);
    guest.Play->StartJoining(QStringLiteral("127.0.0.1"), host.Play->ListeningPort(),
                             static_cast<int>(host.Play->Host()->JoinCode()), DeviceMouse);
    QElapsedTimer waited;
    waited.start();
    // Both windows share this thread, so any wait has to keep processing events or neither end of
    // the link would move.
    while (host.Play->Host()->State() != HostState::Joined && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (host.Play->Host()->State() != HostState::Joined) {
        std::fprintf(stderr, "the guest did not join\n");
        return 1;
    }
    Table& table = host.Window->MatchTable();
    const BoardScene& guestScene = guest.Window->MatchTable().Scene;
    std::mt19937_64 think(42);
    std::uniform_int_distribution<int> thinkMs(250, 700);
    std::vector<double> pressToBoard;
    for (int match = 0; match < matches; ++match) {
        host.Window->Menus().Start->trigger();
        const LinkConnection& wire = *host.Play->Connection();
        // The connection counts from its beginning, so each match subtracts its starting values.
        // It is the host's end: bytes out go to the guest, bytes in come from it.
        const std::int64_t outAtStart = wire.BytesOut();
        const std::int64_t inAtStart = wire.BytesIn();
        std::int64_t outAtSecond = outAtStart;
        std::int64_t inAtSecond = inAtStart;
        std::int64_t busiestOut = 0;
        std::int64_t busiestIn = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 second = 0;
        qint64 hostDue = thinkMs(think);
        qint64 guestDue = thinkMs(think);
        // The table may still be idle just after the start is triggered. For the first 600 ms the
        // state is therefore not asked, or the loop could end before the match began.
        while (clock.elapsed() < 600 || table.Record.State != StateIdle) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            const qint64 now = clock.elapsed();
            // Closes a second when the whole number of seconds changes: at 1003 ms, 1 differs from
            // 0, and the bytes since the last change are compared with the busiest so far. The
            // unfinished second at the end is left out.
            if (now / 1000 != second) {
                second = now / 1000;
                busiestOut = std::max(busiestOut, wire.BytesOut() - outAtSecond);
                busiestIn = std::max(busiestIn, wire.BytesIn() - inAtSecond);
                outAtSecond = wire.BytesOut();
                inAtSecond = wire.BytesIn();
            }
            if (table.Record.State != StatePlaying) {
                continue;
            }
            if (now >= hostDue) {
                // The next think time is drawn before acting, so a turn without a fitting card
                // costs one as well.
                hostDue = now + thinkMs(think);
                if (const std::optional<int> slot = FittingSlot(table, 0)) {
                    Click(host, BaPic(*slot));
                } else if (!FittingSlot(table, 1)) {
                    Click(host, TePic(0));
                }
            }
            if (now >= guestDue) {
                guestDue = now + thinkMs(think);
                if (const std::optional<int> slot = FittingSlot(table, 1)) {
                    // The guest's own row is its lower one: the host's upper row, mirrored.
                    const CardCode card = guestScene.ShownCard(BaPic(*slot));
                    // The guest presses only if its board already shows the card the host's record
                    // holds. Otherwise the wait below would watch for a change from the wrong
                    // card.
                    if (card == table.Record.FieldCard[1][*slot]) {
                        QElapsedTimer pressed;
                        pressed.start();
                        Click(guest, BaPic(*slot));
                        // Spins without sleeping, to time the change finely, and serves both
                        // machines meanwhile, so the figure includes the host's work. It gives up
                        // after 500 ms.
                        while (guestScene.ShownCard(BaPic(*slot)) == card &&
                               pressed.elapsed() < 500) {
                            QCoreApplication::processEvents(QEventLoop::AllEvents);
                        }
                        // A press that left the card in place is not a sample; one that took
                        // 2,500,000 ns is stored as 2.5 ms.
                        if (guestScene.ShownCard(BaPic(*slot)) != card) {
                            pressToBoard.push_back(static_cast<double>(pressed.nsecsElapsed()) /
                                                   1e6);
                        }
                    }
                } else if (!FittingSlot(table, 0)) {
                    Click(guest, TePic(0));
                }
            }
            if (now > 300000) {
                std::fprintf(stderr, "the match did not end\n");
                return 1;
            }
        }
        // At least 0.6, because of the loop's first condition, so the rates never divide by zero.
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        std::printf(
            "match %d: %.1f s; host to guest %.0f B/s (busiest second %lld B), guest to host %.0f "
            "B/s (busiest %lld B)\n",
            match + 1, seconds, static_cast<double>(wire.BytesOut() - outAtStart) / seconds,
            static_cast<long long>(busiestOut),
            static_cast<double>(wire.BytesIn() - inAtStart) / seconds,
            static_cast<long long>(busiestIn));
    }
    // The presses of all matches are pooled; with none, both figures print as 0.00.
    std::printf(
        "guest press to its changed board: %zu presses, median %.2f ms, 95th percentile "
        "%.2f ms (one beat is %lld ms)\n",
        pressToBoard.size(), Percentile(pressToBoard, 0.5), Percentile(pressToBoard, 0.95),
        static_cast<long long>(MasterClockPeriod));
    return 0;
}
