// The figures of play across two machines, from seeded duels of two bots through the links:
// bytes per second each way, the guest seat's share of decided matches at each round trip
// with and without evening out the delay, the stale views forgiven per match, and the share of
// races for one pile each side wins when both players react alike, and matches played through
// drops of the network.
//   build/bench/link_figures [matches per row]    default: 200 (and five times as many races)

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "engine/match_commands.h"
#include "tests/link/duel.h"

namespace {

using zoruka::Tick;

// Filled only by a match that ran to its end. A pair that never joined, or a match cut off by the
// time limit, leaves the defaults: not decided, and no bytes or misses counted.
struct MatchFigures {
    bool Decided = false;
    bool GuestWon = false;
    double HostBytesPerSecond = 0;
    double GuestBytesPerSecond = 0;
    std::int64_t StaleMisses = 0;
};

// Plays one match with the host in the lower seat and the guest in the upper one. The trip is
// split evenly, so 100 ms becomes 50 each way with a jitter of 10. Everything random hangs on the
// seed, and main hands the same seeds to each row, so rows differ by delay and evening out, not by
// luck.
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
    // The two seeds must differ, or both bots would draw the same think times. Seed 1 gives 32 and
    // 33, seed 2 gives 63 and 64, so neighbouring matches share none either.
    zoruka::testing::BoardBot guestBot(500, 1500, seed * 31 + 2);
    // Each bot plays from its own machine: the host's from the table itself, the guest's from the
    // scene and state its link shows, which trail the table by the delay. The lambda holds the
    // bots by reference, so it may run only while this function does.
    d.Between = [&] {
        hostBot.Step(d.Clock.Now(), d.HostScene, d.HostSettings, d.HostSettings,
                     d.HostTable.Record.State, d.Host);
        guestBot.Step(d.Clock.Now(), d.GuestScene, d.HostSettings, d.GuestSettings,
                      d.Guest.ShownState(), d.Guest);
    };
    // Both counters already hold the bytes of joining and of the warm-up. They are read here so
    // that the rates below cover the match alone.
    const std::int64_t hostBytes = d.ToGuest.Bytes();
    const std::int64_t guestBytes = d.ToHost.Bytes();
    const Tick started = d.Clock.Now();
    zoruka::StartGame(d.HostTable);
    d.Host.MatchStarting();
    // The limit is twenty minutes, 1,200,000 ms.
    if (!d.RunMatch(20 * 60 * 1000)) {
        return figures;
    }
    const double seconds = static_cast<double>(d.Clock.Now() - started) / 1000.0;
    const zoruka::MatchResult result = d.HostTable.Record.Result;
    // A draw is not decided, which keeps it out of the guest's share of wins.
    figures.Decided =
        result == zoruka::MatchResult::LowerWon || result == zoruka::MatchResult::UpperWon;
    figures.GuestWon = result == zoruka::MatchResult::UpperWon;
    // Ticks are milliseconds: 6,000 bytes over 60,000 ticks are 100 bytes per second.
    figures.HostBytesPerSecond = static_cast<double>(d.ToGuest.Bytes() - hostBytes) / seconds;
    figures.GuestBytesPerSecond = static_cast<double>(d.ToHost.Bytes() - guestBytes) / seconds;
    figures.StaleMisses = d.Host.StaleMisses();
    return figures;
}

// Matches at 25 ms each way with drops of 0.3 to 5 s now and then during play, each holding
// both ways as a network that drops holds a connection: how many matches a drop ended, and
// whether both machines counted the others alike.
struct HiccupFigures {
    // A pair that fails to join is counted here too.
    int Ended = 0;     // by a lost link
    // Any result but None counts, draws included, unlike Decided in MatchFigures.
    int Decided = 0;   // played to a result
    int Mirrored = 0;  // both tallies counted it, each from its own side
    int Drops = 0;
    // The length drawn when the drop began, even if the match ended before the drop did.
    Tick LongestDrop = 0;
};

// Adds one match to the running figures, so the caller passes the same object for all its matches.
void PlayThroughDrops(std::uint64_t seed, HiccupFigures& figures) {
    zoruka::testing::DuelSetup setup;
    setup.HostToGuest = 25;
    setup.GuestToHost = 25;
    setup.Jitter = 3;
    setup.Seed = seed;
    setup.Host.Device = {zoruka::DeviceMouse, zoruka::DevicePaso};
    zoruka::testing::Duel d(setup);
    if (!d.Join()) {
        ++figures.Ended;
        return;
    }
    zoruka::testing::BoardBot hostBot(500, 1500, seed * 41 + 1);
    zoruka::testing::BoardBot guestBot(500, 1500, seed * 41 + 2);
    // Drops have a generator of their own, so drawing them does not shift the think times of the
    // bots.
    std::mt19937_64 random(seed * 43 + 5);
    const auto between = [&](Tick least, Tick most) {
        // Both ends are included: between(300, 5000) takes the remainder by 4701, which is 0 to
        // 4700, and so gives 300 to 5000.
        return least + static_cast<Tick>(random() % static_cast<std::uint64_t>(most - least + 1));
    };
    Tick nextDrop = d.Clock.Now() + between(3000, 15000);
    std::optional<Tick> dropEnds;
    d.Between = [&] {
        const Tick now = d.Clock.Now();
        // Either a drop is running and dropEnds is set, or the next one is waiting for nextDrop.
        // The pause is drawn when a drop ends, so drops never overlap: one that ends at 12,000
        // puts the next at 15,000 to 27,000.
        if (dropEnds && now >= *dropEnds) {
            d.Stall(false);
            dropEnds.reset();
            nextDrop = now + between(3000, 15000);
        } else if (!dropEnds && now >= nextDrop &&
                   d.HostTable.Record.State == zoruka::StatePlaying) {
            const Tick drop = between(300, 5000);
            d.Stall(true);
            dropEnds = now + drop;
            ++figures.Drops;
            figures.LongestDrop = std::max(figures.LongestDrop, drop);
        }
        // The bots go on pressing while the network is held, as people would.
        hostBot.Step(now, d.HostScene, d.HostSettings, d.HostSettings, d.HostTable.Record.State,
                     d.Host);
        guestBot.Step(now, d.GuestScene, d.HostSettings, d.GuestSettings, d.Guest.ShownState(),
                      d.Guest);
    };
    // The tallies live in the settings and grow with the match, so copies from before it are
    // needed to see what it added.
    const zoruka::GameSettings hostBefore = d.HostSettings;
    const zoruka::GameSettings guestBefore = d.GuestSettings;
    zoruka::StartGame(d.HostTable);
    d.Host.MatchStarting();
    d.RunMatch(20 * 60 * 1000);
    // The match may end in the middle of a drop. The hold is lifted and a second allowed for held
    // messages to arrive before the links and the guest's tally are judged.
    d.Stall(false);
    d.RunFor(1000);
    const bool lost = d.Host.State() != zoruka::HostState::Joined ||
                      d.Guest.State() != zoruka::GuestState::Joined;
    figures.Ended += lost ? 1 : 0;
    // Without a result there is no tally to compare; a lost link has already been counted above.
    if (d.HostTable.Record.Result == zoruka::MatchResult::None) {
        return;
    }
    ++figures.Decided;
    const auto gained = [](const zoruka::GameSettings& after, const zoruka::GameSettings& before,
                           int level) {
        const zoruka::ScoreTally& a = after.Scores[zoruka::At(level)];
        const zoruka::ScoreTally& b = before.Scores[zoruka::At(level)];
        return std::array<int, 3>{a.Win - b.Win, a.Lose - b.Lose, a.Draw - b.Draw};
    };
    // The host's level picks the tally on both machines.
    const int level = d.HostSettings.Skill;
    const std::array<int, 3> host = gained(d.HostSettings, hostBefore, level);
    const std::array<int, 3> guest = gained(d.GuestSettings, guestBefore, level);
    // A host win must read {1, 0, 0} here and {0, 1, 0} at the guest, and a draw {0, 0, 1} at
    // both. The sum of one rejects a match that neither side counted, whose zeros would otherwise
    // agree.
    const bool mirrored = host[0] == guest[1] && host[1] == guest[0] && host[2] == guest[2] &&
                          host[0] + host[1] + host[2] == 1;
    figures.Mirrored += mirrored ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, so the rate lists below are never
    // empty.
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
            // Sorting serves both the median at the middle index (100 of 200) and the busiest
            // match at the back.
            std::sort(hostRates.begin(), hostRates.end());
            std::sort(guestRates.begin(), guestRates.end());
            // The guest's share is taken of decided matches, 90 of 180 being 50.0%, while misses
            // are spread over all the matches of the row.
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
            // At least 1, so a row without a decided race prints zeros rather than dividing by
            // zero.
            const int decided = std::max(1, shares.Host + shares.Guest);
            std::printf("%8lld %6s %9.1f%% %9.1f%%\n", static_cast<long long>(roundTrip),
                        evenOut ? "yes" : "no", 100.0 * shares.Host / decided,
                        100.0 * shares.Guest / decided);
        }
    }
    // A tenth of the matches but no fewer than 20: the default 200 gives 20, and 1000 gives 100.
    const int hiccupMatches = std::max(20, matches / 10);
    HiccupFigures hiccups;
    for (int i = 0; i < hiccupMatches; ++i) {
        PlayThroughDrops(static_cast<std::uint64_t>(i) + 1, hiccups);
    }
    std::printf("\n%d matches at 25 ms each way, drops of 0.3-5 s every 3-15 s of play\n",
                hiccupMatches);
    std::printf(
        "drops %d (longest %lld ms), matches ended by the link %d, decided %d, "
        "counted alike on both machines %d\n",
        hiccups.Drops, static_cast<long long>(hiccups.LongestDrop), hiccups.Ended, hiccups.Decided,
        hiccups.Mirrored);
    return 0;
}
