// Computer-against-computer matches on the headless driver, and the cost of one playing tick.

#include <benchmark/benchmark.h>

#include "engine/headless_match.h"
#include "engine/match_clock.h"

namespace zoruka {
namespace {

GameSettings ComputerAgainstComputer(int level) {
    GameSettings settings = InitialSettings();
    settings.Device = {DevicePaso, DevicePaso};
    settings.Skill = level;
    return settings;
}

void BM_WholeMatch(benchmark::State& state) {
    HeadlessMatch match(ComputerAgainstComputer(static_cast<int>(state.range(0))), 42);
    std::int64_t ticks = 0;
    std::int64_t matches = 0;
    for (auto _ : state) {
        match.Start();
        const std::int64_t before = match.Ticks();
        benchmark::DoNotOptimize(match.RunToEnd(1'000'000));
        ticks += match.Ticks() - before;
        ++matches;
    }
    state.counters["ticks/match"] = benchmark::Counter(static_cast<double>(ticks) / matches);
    state.counters["matches/s"] =
        benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeMatch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One tick in the middle of play; the match is dealt afresh whenever it ends.
void BM_PlayingTick(benchmark::State& state) {
    HeadlessMatch match(ComputerAgainstComputer(0), 7);
    match.Start();
    for (auto _ : state) {
        if (match.MatchTable().Record.State == StateIdle) {
            state.PauseTiming();
            match.Start();
            state.ResumeTiming();
        }
        match.Step();
    }
}
BENCHMARK(BM_PlayingTick);

}  // namespace
}  // namespace zoruka

BENCHMARK_MAIN();
