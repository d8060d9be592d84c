/*
 * Turns mouse and key presses into plays, flip declarations and fouls. The handlers behind a press
 * each hold an EngineEntry and give up when something is already inside; then they stamp the time
 * of the action, and only after that judge the press. Field cards and slot keys end in
 * PlayOrDeclare, hand piles, count labels and the isse key in DeclareIsse.
 */
#include "engine/player_input.h"

#include "engine/match_clock.h"
#include "engine/stalemate.h"

namespace zoruka {
namespace {

// Whatever an input then does, it first shows the stalemate watcher that someone is there.
bool StampIfPlaying(Table& table) {
    // WatchStalemate measures its wait from LastAction, so during play even a press that is then
    // rejected puts the marks off.
    if (table.Record.State != StatePlaying) {
        return false;
    }
    table.Record.LastAction = table.Clock.Now();
    return true;
}

PileChoice PileForButton(const GameSettings& settings, int button) {
    // With Right on, only the left button aims left; the middle one aims right as well.
    if (!RightOn(settings)) {
        return PileChoice::Either;
    }
    return button == LeftButton ? PileChoice::Left : PileChoice::Right;
}

void ApplyFoul(Table& table, int side) {
    ShowFoulMark(table, side);
    table.Record.FoulUntil[At(side)] = table.Clock.Now() + CurrentTimes(table.Settings).Foul;
}

void BeepIfEnabled(Table& table) {
    if (BeepOn(table.Settings)) {
        table.Outside.Beep();
    }
}

// A card that could not go where it was aimed is a foul, unless it declares the flip.
void PlayOrDeclare(Table& table, int side, int slot, PileChoice which) {
    // The play is tried first, so a card that fits is never taken as a declaration. Declare also
    // accepts a repeated press of a side that has already declared, which therefore is no foul.
    if (TryPlay(table, side, slot, which)) {
        CheckGameEnd(table);
    } else if (!Declare(table, side, FlipSlot(slot))) {
        BeepIfEnabled(table);
        ApplyFoul(table, side);
    }
}

// One press declares for both human sides that hold cards. With two such people at a stalemate the
// first call makes one of two declarations and the second starts the countdown. A refusal beeps
// but brings no foul.
void DeclareIsse(Table& table) {
    int accepted = 0;
    for (int side = 0; side < SideCount; ++side) {
        if (IsHumanSide(table.Settings, side) && table.Record.HandCount[At(side)] > 0 &&
            Declare(table, side, FlipFromHand)) {
            ++accepted;
        }
    }
    if (accepted == 0) {
        BeepIfEnabled(table);
    }
}

void HandClicked(Table& table, int side) {
    const EngineEntry entry(table);
    if (!entry.Entered()) {
        return;
    }
    if (!StampIfPlaying(table)) {
        return;
    }
    // The side only decides whether the press counts; the declaration is not limited to it.
    if (IsHumanSide(table.Settings, side)) {
        DeclareIsse(table);
    }
}

// A press on BaPic(index), HandPilePressed one on TePic(index), CountLabelPressed one on
// TeTxt(index).
void FieldCardPressed(Table& table, int index, int button) {
    const EngineEntry entry(table);
    if (!entry.Entered()) {
        return;
    }
    // Lower side first: index 6 is side 1, slot 2.
    const int side = index / SlotCount;
    const int slot = index % SlotCount;
    // The stamp stands first in the condition, so a press on a side not played by mouse still
    // counts as activity.
    if (!StampIfPlaying(table) || !PlaysWithMouse(table.Settings, side)) {
        return;
    }
    // Under Candy a press lifts the foul and plays on; otherwise a foul swallows the press.
    if (CandyOn(table.Settings)) {
        ExpireFoul(table, side, ForeverTick);
    } else if (table.Record.FoulUntil[At(side)] != 0) {
        return;
    }
    PlayOrDeclare(table, side, slot, PileForButton(table.Settings, button));
}

void HandPilePressed(Table& table, int index) {
    HandClicked(table, index / 2);
}

void CountLabelPressed(Table& table, int index) {
    HandClicked(table, index);
}

}  // namespace

void ControlPressed(Table& table, int control, int button) {
    // No entry is held here: the handler takes its own, and would be refused inside another.
    if (control >= BaPic(0) && control <= BaPic(7)) {
        FieldCardPressed(table, control - BaPic(0), button);
    } else if (control >= TePic(0) && control <= TePic(3)) {
        HandPilePressed(table, control - TePic(0));
    } else if (control == TeTxt(0) || control == TeTxt(1)) {
        CountLabelPressed(table, control - TeTxt(0));
    }
}

void CodelessKeyPressed(Table& table) {
    const EngineEntry entry(table);
    if (!entry.Entered()) {
        return;
    }
    StampIfPlaying(table);
}

void KeyPressed(Table& table, std::int32_t keyCode) {
    const EngineEntry entry(table);
    if (!entry.Entered()) {
        return;
    }
    if (!StampIfPlaying(table)) {
        return;
    }
    // Tested before the slots, so a slot sharing this key cannot be played with it.
    if (keyCode == table.Settings.Isse) {
        DeclareIsse(table);
        return;
    }
    // The first slot under this key, lower side first, is the target whatever follows.
    for (int side = 0; side < SideCount; ++side) {
        if (!PlaysWithKeys(table.Settings, side)) {
            continue;
        }
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (table.Settings.KeyCode[At(side)][At(slot)] != keyCode) {
                continue;
            }
            // An empty slot or a running foul ends the key without a beep or a new foul, and no
            // later slot with the same key is tried.
            if (table.Record.FieldCard[At(side)][At(slot)] == NoCard ||
                table.Record.FoulUntil[At(side)] != 0) {
                return;
            }
            PlayOrDeclare(table, side, slot, PileChoice::Either);
            return;
        }
    }
}

}  // namespace zoruka
