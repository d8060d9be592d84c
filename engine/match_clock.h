#pragma once
// The steps of the master clock: countdown, the isse flip, refills and the end of fouls.

#include "engine/match.h"

namespace zoruka {

inline constexpr Tick CountdownStepTime = 760;

// One beat of the countdown: the signal's next lamp every CountdownStepTime, then the flip.
void CountdownTick(Table& table, Tick now);
// Fills the due empty slots from their sides' hands.
void RefillField(Table& table, Tick now);
void StartCountdown(Table& table);
void FlipToPiles(Table& table);
void ExpireFoul(Table& table, int side, Tick now);

}  // namespace zoruka
