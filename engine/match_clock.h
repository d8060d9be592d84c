#pragma once
// The 50 ms master clock: countdown, the isse flip, refills and the end of fouls.

#include "engine/match.h"

namespace zoruka {

inline constexpr Tick MasterClockPeriod = 50;
inline constexpr Tick CountdownStepTime = 760;

void MasterClockTick(Table& table);
void StartCountdown(Table& table);
void CountdownTick(Table& table, Tick now);
void FlipToPiles(Table& table);
void RefillField(Table& table, Tick now);
void ExpireFoul(Table& table, int side, Tick now);
void StopGame(Table& table);

}  // namespace zoruka
