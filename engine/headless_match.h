#pragma once
// A whole match without a window: the master clock is ticked every 50 virtual milliseconds on
// a manual clock, with optional input between ticks. Used by simulations, tests and benchmarks.

#include <cstdint>
#include <functional>

#include "engine/recording_outside.h"
#include "engine/sources.h"
#include "engine/table.h"
#include "scene/board_scene.h"

namespace zoruka {

// The generator of the rules, counting the fractions it hands out.
class CountingRandom final : public RandomSource {
  public:
    explicit CountingRandom(std::uint64_t seed) : generator_(seed) {}
    double NextFraction() override {
        ++draws_;
        return generator_.NextFraction();
    }
    void Skip(int count) override {
        draws_ += count;
        generator_.Skip(count);
    }
    std::int64_t Draws() const { return draws_; }

  private:
    SeededRandom generator_;
    std::int64_t draws_ = 0;
};

class HeadlessMatch {
  public:
    HeadlessMatch(GameSettings settings, std::uint64_t seed);

    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    // Deals a new match; the clock runs on from where it stands.
    void Start();

    // One master clock period: the clock moves 50 ms and, while it is switched on, ticks.
    void Step();

    // Steps until the match is idle again or maxTicks have passed; `between` runs before each
    // tick, as input arriving between ticks does. Returns the match's result, which is
    // MatchResult::None when maxTicks ran out first.
    MatchResult RunToEnd(std::int64_t maxTicks, const std::function<void(Table&)>& between = {});

    Table& MatchTable() { return table_; }
    RecordingOutside& Outside() { return outside_; }
    std::int64_t Ticks() const { return ticks_; }
    std::int64_t Draws() const { return random_.Draws(); }

  private:
    GameSettings settings_;
    BoardScene scene_;
    ManualTickSource clock_;
    CountingRandom random_;
    RecordingOutside outside_;
    Table table_;
    std::int64_t ticks_ = 0;
};

}  // namespace zoruka
