#include "engine/player_input.h"

#include "engine/match_clock.h"
#include "engine/stalemate.h"

namespace zoruka {
namespace {

// Whatever an input then does, it first shows the stalemate watcher that someone is there.
bool StampIfPlaying(Table& table) {
    if (table.match.State != StatePlaying) {
        return false;
    }
    table.match.LastAction = table.clock.Now();
    return true;
}

// A card that could not go where it was aimed is a foul, unless it declares the flip.
void PlayOrDeclare(Table& table, int side, int slot, int which) {
    if (TryPlay(table, side, slot, which)) {
        CheckGameEnd(table);
    } else if (!Declare(table, side, slot)) {
        BeepIfEnabled(table);
        ApplyFoul(table, side);
    }
}

}  // namespace

int PileForButton(const GameSettings& settings, int button) {
    if (!RightOn(settings)) {
        return kEitherPile;
    }
    return button == LeftButton ? 0 : 1;
}

void ApplyFoul(Table& table, int side) {
    ShowFoulMark(table, side);
    table.match.FoulUntil[At(side)] = table.clock.Now() + CurrentTimes(table.settings).Foul;
}

void BeepIfEnabled(Table& table) {
    if (BeepOn(table.settings)) {
        table.outside.Beep();
    }
}

void HandClicked(Table& table, int side) {
    if (!StampIfPlaying(table)) {
        return;
    }
    if (IsHumanSide(table.settings, side)) {
        DeclareIsse(table);
    }
}

void DeclareIsse(Table& table) {
    int accepted = 0;
    for (int side = 0; side < SideCount; ++side) {
        if (IsHumanSide(table.settings, side) && table.match.HandCount[At(side)] > 0 &&
            Declare(table, side, FlipFromHand)) {
            ++accepted;
        }
    }
    if (accepted == 0) {
        BeepIfEnabled(table);
    }
}

void FieldCardPressed(Table& table, int index, int button) {
    const int side = index / SlotCount;
    const int slot = index % SlotCount;
    if (!StampIfPlaying(table) || !PlaysWithMouse(table.settings, side)) {
        return;
    }
    if (CandyOn(table.settings)) {
        ExpireFoul(table, side, ForeverTick);
    } else if (table.match.FoulUntil[At(side)] != 0) {
        return;
    }
    PlayOrDeclare(table, side, slot, PileForButton(table.settings, button));
}

void HandPilePressed(Table& table, int index) {
    HandClicked(table, index / 2);
}

void CountLabelPressed(Table& table, int index) {
    HandClicked(table, index);
}

void ControlPressed(Table& table, int control, int button) {
    if (control >= BaPic(0) && control <= BaPic(7)) {
        FieldCardPressed(table, control - BaPic(0), button);
    } else if (control >= TePic(0) && control <= TePic(3)) {
        HandPilePressed(table, control - TePic(0));
    } else if (control == TeTxt(0) || control == TeTxt(1)) {
        CountLabelPressed(table, control - TeTxt(0));
    }
}

void CodelessKeyPressed(Table& table) {
    StampIfPlaying(table);
}

void KeyPressed(Table& table, std::int32_t keyCode) {
    if (!StampIfPlaying(table)) {
        return;
    }
    if (keyCode == table.settings.Isse) {
        DeclareIsse(table);
        return;
    }
    // The first slot under this key, lower side first, is the target whatever follows.
    for (int side = 0; side < SideCount; ++side) {
        if (!PlaysWithKeys(table.settings, side)) {
            continue;
        }
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (table.settings.KeyCode[At(side)][At(slot)] != keyCode) {
                continue;
            }
            if (table.match.FieldCard[At(side)][At(slot)] == NoCard ||
                table.match.FoulUntil[At(side)] != 0) {
                return;
            }
            PlayOrDeclare(table, side, slot, kEitherPile);
            return;
        }
    }
}

}  // namespace zoruka
