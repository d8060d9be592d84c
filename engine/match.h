#pragma once
// The play rules every kind of player shares: the steps behind the front door.

#include "engine/table.h"

namespace zoruka {

bool CanStack(const GameSettings& settings, CardCode card, CardCode top);
PileChoice ChoosePile(Table& table, CardCode card, PileChoice which);
void PutOnPile(Table& table, int pile, CardCode card);
void TakeFromField(Table& table, int side, int slot);
Tick NextThinkTime(Table& table);
bool TryPlay(Table& table, int side, int slot, PileChoice which);
// The first slot of the side, counted cyclically from `start`, whose card fits a centre pile,
// or -1. Draws what trying the cards before it with TryPlay(..., PileChoice::Either) would
// have drawn: one fraction for each card that fits neither pile.
int FirstPlayableSlot(Table& table, int side, int start);
bool IsStalemate(Table& table);
void ResetBoard(Table& table);
// A new deal on a reset board: the deck shuffled, the hands split and four field cards each,
// each side to flip from its hand.
void DealMatch(Table& table);

// A foul mark and the record's foul state change together.
void ShowFoulMark(Table& table, int side);
void HideFoulMark(Table& table, int side);

// The board half of the rules: the scene follows the record.
void UpdateHandDisplay(Table& table, int side);

}  // namespace zoruka
