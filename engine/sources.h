#pragma once
// The program's tick counter and random generator, and a clock a test or a simulation moves.

#include <chrono>
#include <cstdint>
#include <random>

#include "engine/seams.h"

namespace zoruka {

// Milliseconds since the program started, from a monotonic clock that never goes back.
class SteadyTickSource final : public TickSource {
  public:
    Tick Now() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start_)
                   .count() +
               1;
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ManualTickSource final : public TickSource {
  public:
    explicit ManualTickSource(Tick start = 1) : now_(start) {}
    Tick Now() override { return now_; }
    void Set(Tick now) { now_ = now; }
    void Advance(Tick milliseconds) { now_ += milliseconds; }

  private:
    Tick now_;
};

// Uniform fractions with the 53 bits a double holds.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    double NextFraction() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    void Skip(int count) override { engine_.discard(static_cast<unsigned long long>(count)); }
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

  private:
    std::mt19937_64 engine_;
};

// Seed from the wall clock, once at start-up.
inline std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace zoruka
