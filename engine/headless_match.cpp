/*
 * Plays a match on virtual time: the constructor wires settings, scene, clock and random source
 * into one table, and each step moves the clock before the tick reads it.
 */
#include "engine/headless_match.h"

#include <utility>

#include "engine/match_commands.h"

namespace zoruka {

HeadlessMatch::HeadlessMatch(GameSettings settings, std::uint64_t seed)
    : settings_(std::move(settings)),
      random_(seed),
      table_(settings_, scene_, clock_, random_, outside_) {
    ShowIdleBoard(table_);
}

void HeadlessMatch::Start() {
    StartGame(table_);
}

void HeadlessMatch::Step() {
    clock_.Advance(MasterClockPeriod);
    ++ticks_;
    if (outside_.ClockOn) {
        MasterClockTick(table_);
    }
}

MatchResult HeadlessMatch::RunToEnd(std::int64_t maxTicks,
                                    const std::function<void(Table&)>& between) {
    // An idle match, or a maxTicks of zero or less, takes no step and hands back the stored
    // result.
    for (std::int64_t i = 0; i < maxTicks && table_.Record.State != StateIdle; ++i) {
        if (between) {
            between(table_);
        }
        Step();
    }
    return table_.Record.Result;
}

}  // namespace zoruka
