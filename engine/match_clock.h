#pragma once
// The steps of the master clock: countdown, the isse flip, refills and the end of fouls.

#include "engine/match.h"
#include "engine/match_commands.h"

namespace zoruka {

inline constexpr Tick CountdownStepTime = 760;

void StartCountdown(Table& table);
void FlipToPiles(Table& table);
void ExpireFoul(Table& table, int side, Tick now);

}  // namespace zoruka
