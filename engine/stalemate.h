#pragma once
// Noticing a stalemate and taking the players' declarations.

#include "engine/match.h"

namespace zoruka {

void WatchStalemate(Table& table, Tick now);
void ShowFieldMark(Table& table, int side);
bool Declare(Table& table, int side, Flip choice);

}  // namespace zoruka
