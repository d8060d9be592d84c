#pragma once
// The end of a match and its result: when a match is decided, what the board shows then, and
// how a result is heard and counted into a level's tallies and records.

#include <cstdint>

#include "engine/game_settings.h"
#include "engine/seams.h"
#include "engine/table.h"

namespace zoruka {

// A match's result as one side sees it.
enum class SideOutcome : std::uint8_t { Won, Lost, Drawn };

SideOutcome OutcomeFor(MatchResult result, int side);
GameSound ResultSound(SideOutcome outcome);

// Counts a finished match into the tally and records of `level`: a win, a loss or a draw, the
// streak, and under a win its play time (in milliseconds from the first flip to the winning
// play) as a candidate for the fastest win.
void CountResult(GameSettings& settings, int level, SideOutcome outcome, Tick playTime);

// Ends the match when it is decided: a side without cards wins, and at a stalemate the counts
// of what is left decide. Cards move at three moments and each one asks this right after:
// a play (PlayCard), the isse flip (FlipToPiles) and the refills of a master clock tick.
bool CheckGameEnd(Table& table);

// Shows the result on the board, sounds and counts it for the person at this machine and
// saves the scores. The play time is read before anything else, at the winning play: a sound
// that opens an error box must not lengthen it.
void FinishGame(Table& table, MatchResult result);

// A play followed by the check for the end it may bring.
bool PlayCard(Table& table, int side, int slot, PileChoice which);

}  // namespace zoruka
