#include "engine/computer_player.h"

#include <cmath>

#include "engine/match_end.h"

namespace zoruka {

void ComputerMoves(Table& table, Tick now) {
    Match& m = table.Record;
    for (int side = 0; side < SideCount; ++side) {
        if (!IsComputerSeat(table, side) || !(m.ThinkDue[At(side)] < now)) {
            continue;
        }
        // A random start slot, so that no slot is favoured when several cards fit.
        const int start = static_cast<int>(std::floor(4.0 * table.Random.NextFraction()));
        const int slot = FirstPlayableSlot(table, side, start);
        if (slot < 0) {
            continue;  // due again at the next tick
        }
        PlayCard(table, side, slot, PileChoice::Either);
        if (m.State != StatePlaying) {
            return;  // the play ended the match
        }
        m.ThinkDue[At(side)] = NextThinkTime(table);
        m.LastAction = now;
    }
}

}  // namespace zoruka
