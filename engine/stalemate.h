#pragma once
// Noticing a stalemate, taking the players' declarations, and the end of a match.

#include "engine/match.h"

namespace zoruka {

void WatchStalemate(Table& table, Tick now);
void ShowFieldMark(Table& table, int side);
bool Declare(Table& table, int side, Flip choice);
bool CheckGameEnd(Table& table);
void FinishGame(Table& table, MatchResult result);

}  // namespace zoruka
