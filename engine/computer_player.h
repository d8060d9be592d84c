#pragma once

#include "engine/match.h"

namespace zoruka {

// One pass of the computer sides, side 0 first: a due side plays at most one card.
void ComputerMoves(Table& table, Tick now);

}  // namespace zoruka
