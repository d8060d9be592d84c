#pragma once
// The 50 ms master clock: countdown, the isse flip, refills and the end of fouls.

#include "engine/match.h"

namespace zoruka {

inline constexpr Tick MasterClockPeriod = 50;
inline constexpr Tick CountdownStepTime = 760;

void MasterClockTick(Table& table);
void StartCountdown(Table& table);
void FlipToPiles(Table& table);
void ExpireFoul(Table& table, int side, Tick now);
void StopGame(Table& table);

}  // namespace zoruka
