#pragma once
// The few things the engine is handed from outside: the time, the randomness and the
// effects it cannot perform itself (sounds, the beep, the master clock, saving scores).

#include <cstdint>
#include <limits>

namespace zoruka {

// Milliseconds of a monotonic counter. 64 bits wide so that a due time (a tick plus any
// delay the timing dialog accepts) can never overflow.
using Tick = std::int64_t;

// Later than every due time: passed to ExpireFoul to lift a lock-out at once.
inline constexpr Tick ForeverTick = std::numeric_limits<Tick>::max();

class TickSource {
  public:
    virtual ~TickSource() = default;
    virtual Tick Now() = 0;
};

// One uniform generator over [0, 1) for the whole program.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual double NextFraction() = 0;
    // Draws `count` fractions nobody looks at, as `count` calls of NextFraction would. The
    // stalemate scan draws for every card it tries without using the fractions, and a
    // generator may pass over them faster than it hands them out.
    virtual void Skip(int count) {
        for (int i = 0; i < count; ++i) {
            NextFraction();
        }
    }
};

enum class GameSound : std::uint8_t { Countdown, Win, Lose, Draw };

// What a match makes happen outside the board scene.
class MatchOutside {
  public:
    virtual ~MatchOutside() = default;
    virtual void SwitchMasterClock(bool on) = 0;
    virtual void PlaySound(GameSound sound) = 0;
    // The failed press of a side (a foul, an isse nobody could declare).
    virtual void Beep(int side) = 0;
    virtual void SaveScores() = 0;
};

}  // namespace zoruka
