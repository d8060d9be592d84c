// The figures of play across two machines, from seeded duels of two bots through the links:
// bytes per second each way, the guest seat's share of decided matches at each round trip
// with and without evening out the delay, the stale views forgiven per match, and the share of
// races for one pile each side wins when both players react alike.
//   build/bench/link_figures [matches per row]    default: 200 (and five times as many races)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/match_commands.h"
#include "tests/link/duel.h"

namespace {

using zoruka::Tick;

struct MatchFigures {
    bool Decided = false;
    bool GuestWon = false;
    double HostBytesPerSecond = 0;
    double GuestBytesPerSecond = 0;
    std::int64_t StaleMisses = 0;
};

MatchFigures PlayOne(Tick roundTrip, bool evenOut, std::uint64_t seed) {
    zoruka::testing::DuelSetup setup;
    setup.HostToGuest = roundTrip / 2;
    setup.GuestToHost = roundTrip / 2;
    setup.Jitter = roundTrip / 10;
    setup.Seed = seed;
    setup.EvenOutDelay = evenOut;
    setup.Host.Device = {zoruka::DeviceMouse, zoruka::DevicePaso};
    zoruka::testing::Duel d(setup);
    MatchFigures figures;
    if (!d.Join()) {
        return figures;
    }
    d.RunFor(1500);  // the round trip is measured before the first match
    // Both persons think half a second to one and a half before each press.
    zoruka::testing::BoardBot hostBot(500, 1500, seed * 31 + 1);
    zoruka::testing::BoardBot guestBot(500, 1500, seed * 31 + 2);
    d.Between = [&] {
        hostBot.Step(d.Clock.Now(), d.HostScene, d.HostSettings, d.HostSettings,
                     d.HostTable.Record.State, d.Host);
        guestBot.Step(d.Clock.Now(), d.GuestScene, d.HostSettings, d.GuestSettings,
                      d.Guest.ShownState(), d.Guest);
    };
    const std::int64_t hostBytes = d.ToGuest.Bytes();
    const std::int64_t guestBytes = d.ToHost.Bytes();
    const Tick started = d.Clock.Now();
    zoruka::StartGame(d.HostTable);
    d.Host.MatchStarting();
    if (!d.RunMatch(20 * 60 * 1000)) {
        return figures;
    }
    const double seconds = static_cast<double>(d.Clock.Now() - started) / 1000.0;
    const zoruka::MatchResult result = d.HostTable.Record.Result;
    figures.Decided =
        result == zoruka::MatchResult::LowerWon || result == zoruka::MatchResult::UpperWon;
    figures.GuestWon = result == zoruka::MatchResult::UpperWon;
    figures.HostBytesPerSecond = static_cast<double>(d.ToGuest.Bytes() - hostBytes) / seconds;
    figures.GuestBytesPerSecond = static_cast<double>(d.ToHost.Bytes() - guestBytes) / seconds;
    figures.StaleMisses = d.Host.StaleMisses();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const int matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("%d seeded matches per row, bots thinking 0.5-1.5 s, jitter a tenth of the trip\n",
                matches);
    std::printf("%8s %6s %10s %12s %12s %12s %12s\n", "RTT ms", "even", "guest won", "misses/match",
                "host B/s", "guest B/s", "busiest h/g");
    for (const bool evenOut : {false, true}) {
        for (const Tick roundTrip : {0, 50, 100, 200}) {
            int decided = 0;
            int guestWon = 0;
            std::int64_t misses = 0;
            std::vector<double> hostRates;
            std::vector<double> guestRates;
            for (int i = 0; i < matches; ++i) {
                const MatchFigures f =
                    PlayOne(roundTrip, evenOut, static_cast<std::uint64_t>(i) + 1);
                decided += f.Decided ? 1 : 0;
                guestWon += f.GuestWon ? 1 : 0;
                misses += f.StaleMisses;
                hostRates.push_back(f.HostBytesPerSecond);
                guestRates.push_back(f.GuestBytesPerSecond);
            }
            std::sort(hostRates.begin(), hostRates.end());
            std::sort(guestRates.begin(), guestRates.end());
            std::printf("%8lld %6s %9.1f%% %12.2f %12.0f %12.0f %6.0f/%.0f\n",
                        static_cast<long long>(roundTrip), evenOut ? "yes" : "no",
                        decided > 0 ? 100.0 * guestWon / decided : 0.0,
                        static_cast<double>(misses) / matches, hostRates[hostRates.size() / 2],
                        guestRates[guestRates.size() / 2], hostRates.back(), guestRates.back());
        }
    }
    std::printf("\n%d races per row, both reacting in 200-320 ms, the same pairs in every row\n",
                5 * matches);
    std::printf("%8s %6s %10s %10s\n", "RTT ms", "even", "host won", "guest won");
    for (const bool evenOut : {false, true}) {
        for (const Tick roundTrip : {0, 100, 200}) {
            const zoruka::testing::RaceShares shares =
                zoruka::testing::RaceAlike(roundTrip, evenOut, 5 * matches);
            const int decided = std::max(1, shares.Host + shares.Guest);
            std::printf("%8lld %6s %9.1f%% %9.1f%%\n", static_cast<long long>(roundTrip),
                        evenOut ? "yes" : "no", 100.0 * shares.Host / decided,
                        100.0 * shares.Guest / decided);
        }
    }
    return 0;
}
