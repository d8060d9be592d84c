// What the seal of a match over the internet costs: whole seeded duels of two bots with the
// links' frames sealed and plain, side by side in one run (the sealed match's CPU must stay
// within 1.05 of the plain one's); a handshake; and one board picture sealed and opened.
//   build/bench/seal_bench

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/match_commands.h"
#include "seal/psk_channel.h"
#include "tests/link/duel.h"
#include "tests/seal/sealed_pipe.h"

namespace zoruka {
namespace {

MatchSecret BenchSecret() {
    MatchSecret secret;
    secret.Bytes.fill(0x5c);
    return secret;
}

// One whole match of two bots a hand's reach apart; the frames each side wrote.
std::int64_t PlayOne(bool sealed, std::uint64_t seed) {
    testing::DuelSetup setup;
    setup.HostToGuest = 20;
    setup.GuestToHost = 20;
    setup.Seed = seed;
    setup.Host.Device = {DeviceMouse, DevicePaso};
    setup.Guest.Device = {DeviceMouse, DevicePaso};
    testing::Duel d(setup);
    testing::SealedPipe pipe(BenchSecret(), BenchSecret());
    if (sealed) {
        d.Seam = &pipe;
    }
    testing::BoardBot hostBot(300, 900, seed * 31 + 1);
    testing::BoardBot guestBot(300, 900, seed * 31 + 2);
    if (!d.Join()) {
        return 0;
    }
    d.Between = [&] {
        hostBot.Step(d.Clock.Now(), d.HostScene, d.HostSettings, d.HostSettings,
                     d.HostTable.Record.State, d.Host);
        guestBot.Step(d.Clock.Now(), d.GuestScene, d.HostSettings, d.GuestSettings,
                      d.Guest.ShownState(), d.Guest);
    };
    StartGame(d.HostTable);
    d.Host.MatchStarting();
    d.RunMatch(20 * 60 * 1000);
    return static_cast<std::int64_t>(d.HostFrames.size() + d.GuestFrames.size());
}

// Arg 0 plays plain, 1 sealed; the same seeds in both.
void BM_DuelMatch(benchmark::State& state) {
    const bool sealed = state.range(0) == 1;
    std::uint64_t seed = 1;
    std::int64_t frames = 0;
    for (auto _ : state) {
        frames += PlayOne(sealed, seed);
        seed = seed % 8 + 1;
    }
    state.counters["frames/match"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DuelMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(16);

void BM_Handshake(benchmark::State& state) {
    for (auto _ : state) {
        PskChannel host(ChannelRole::Host, BenchSecret());
        PskChannel guest(ChannelRole::Guest, BenchSecret());
        for (int i = 0; i < 3; ++i) {
            host.Feed(guest.TakeWire());
            guest.Feed(host.TakeWire());
        }
        benchmark::DoNotOptimize(host.State());
    }
}
BENCHMARK(BM_Handshake)->Unit(benchmark::kMicrosecond);

// A board picture's size of frame, sealed on one side and opened on the other.
void BM_SealAndOpenAPicture(benchmark::State& state) {
    PskChannel host(ChannelRole::Host, BenchSecret());
    PskChannel guest(ChannelRole::Guest, BenchSecret());
    for (int i = 0; i < 3; ++i) {
        host.Feed(guest.TakeWire());
        guest.Feed(host.TakeWire());
    }
    const std::vector<std::uint8_t> picture(300, 0x21);
    for (auto _ : state) {
        host.Write(picture);
        guest.Feed(host.TakeWire());
        benchmark::DoNotOptimize(guest.TakePlain());
    }
}
BENCHMARK(BM_SealAndOpenAPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zoruka

BENCHMARK_MAIN();
