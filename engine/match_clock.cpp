/*
 * Runs the timed parts of a match on the shared match record: the lamp countdown, the flip that
 * opens play, the refilling of empty field slots and the end of a foul. StartCountdown sets the
 * step and its start time, CountdownTick then works the step down to the flip, and FlipToPiles
 * turns one card per side by the choices stored in FlipChoice. Both the flip and a refill pass
 * finish with the check for the end of the match, so a caller must expect the match state to have
 * changed on return.
 */
#include "engine/match_clock.h"

#include <cmath>

#include "engine/match_end.h"

namespace zoruka {
namespace {

// Left lamp first: SigColor(2) is the left, SigColor(0) the right lamp.
constexpr int LeftLamp = SigColor(2);
constexpr int MiddleLamp = SigColor(1);
constexpr int RightLamp = SigColor(0);

// A hand is only a count; its cards lie in the shared deck until drawn. The hand must hold a card
// here, as the count is lowered unchecked.
void FlipFromHandOnto(Table& table, int side, int pile) {
    PutOnPile(table, pile, table.Cards.DrawCard());
    --table.Record.HandCount[At(side)];
    UpdateHandDisplay(table, side);
}

// The card goes onto the pile first, because TakeFromField clears the slot it is read from.
void FlipFieldCardOnto(Table& table, int side, int slot, int pile) {
    PutOnPile(table, pile, table.Record.FieldCard[At(side)][At(slot)]);
    TakeFromField(table, side, slot);
}

// A side without declaration and without hand cards turns, under Whole, the first occupied
// slot counted cyclically from a random start.
void FlipRandomFieldCardOnto(Table& table, int side, int pile) {
    // A start of 2 tries slots 2, 3, 0, 1. The fraction is drawn even when every slot turns out
    // empty.
    const int start = static_cast<int>(std::floor(4.0 * table.Random.NextFraction()));
    for (int k = start; k <= start + 3; ++k) {
        const int slot = k % SlotCount;
        if (table.Record.FieldCard[At(side)][At(slot)] != NoCard) {
            FlipFieldCardOnto(table, side, slot, pile);
            return;
        }
    }
}

}  // namespace

void CountdownTick(Table& table, Tick now) {
    Match& m = table.Record;
    BoardScene& scene = table.Scene;
    // At most one step is taken per call, and the next wait runs from this tick, so a late tick
    // lengthens the countdown instead of skipping lamps.
    if (now - m.CountdownAt < CountdownStepTime) {
        return;
    }
    switch (m.CountdownStep) {
        case 3:
            scene.SetLampColour(LeftLamp, LampGreen);
            if (PersonSeatCount(table) > 0) {
                table.Outside.PlaySound(GameSound::Countdown);
            }
            break;
        case 2:
            scene.SetLampColour(LeftLamp, LampOff);
            scene.SetLampColour(MiddleLamp, LampYellow);
            break;
        case 1:
            scene.SetLampColour(MiddleLamp, LampOff);
            scene.SetLampColour(RightLamp, LampRed);
            break;
        default:
            // The flip. State is set first: a flip that ends the match leaves it idle, and
            // the resets below still take place.
            m.State = StatePlaying;
            // The time to a win runs from the first flip; a flip after a stalemate goes on.
            if (m.PlayStartedAt == 0) {
                m.PlayStartedAt = now;
            }
            scene.SetVisible(SigBackPic, false);
            FlipToPiles(table);
            for (int side = 0; side < SideCount; ++side) {
                m.ThinkDue[At(side)] = NextThinkTime(table);
                m.LastAction = now;
                // The choices are used up, so a later flip without a new declaration takes a hand
                // card if there is one.
                m.FlipChoice[At(side)] = FlipNone;
            }
            m.StalemateSeen = false;
            return;
    }
    --m.CountdownStep;
    m.CountdownAt = now;
}

void RefillField(Table& table, Tick now) {
    Match& m = table.Record;
    for (int side = 0; side < SideCount; ++side) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            // The due time must lie strictly before now; a slot due exactly now waits for a later
            // tick.
            if (m.FieldCard[At(side)][At(slot)] != NoCard || m.HandCount[At(side)] <= 0 ||
                !(m.RefillDue[At(side)][At(slot)] < now)) {
                continue;
            }
            const CardCode card = table.Cards.DrawCard();
            m.FieldCard[At(side)][At(slot)] = card;
            table.Scene.ShowCard(BaPic(side * 4 + slot), card);
            ++m.FieldCount[At(side)];
            --m.HandCount[At(side)];
            UpdateHandDisplay(table, side);
            // Each card dealt puts off the side's next computer move; after two refills in one
            // pass the later draw holds.
            m.ThinkDue[At(side)] = NextThinkTime(table);
            m.LastAction = now;
        }
    }
    CheckGameEnd(table);
}

void StartCountdown(Table& table) {
    Match& m = table.Record;
    BoardScene& scene = table.Scene;
    m.State = StateCountdown;
    for (int lamp = 0; lamp < 3; ++lamp) {
        scene.SetLampColour(SigColor(lamp), LampOff);
    }
    scene.SetVisible(SigBackPic, true);
    // Steps 3, 2 and 1 light the lamps and 0 flips, so the flip comes four waits after the start.
    m.CountdownStep = 3;
    for (int side = 0; side < SideCount; ++side) {
        HideFoulMark(table, side);
        m.FoulUntil[At(side)] = 0;
        scene.SetVisible(GoBaPic(side), false);
        scene.SetVisible(GoTePic(side), false);
    }
    m.CountdownAt = table.Clock.Now();
}

void FlipToPiles(Table& table) {
    const Match& m = table.Record;
    for (int side = 0; side < SideCount; ++side) {
        // Sides flip crosswise: side 0 onto pile 1, side 1 onto pile 0.
        const int pile = OtherSide(side);
        const Flip choice = m.FlipChoice[At(side)];
        if (choice == FlipNone) {
            if (m.HandCount[At(side)] > 0) {
                FlipFromHandOnto(table, side, pile);
            } else if (WholeOn(table.Settings)) {
                FlipRandomFieldCardOnto(table, side, pile);
            }
        } else if (choice == FlipFromHand) {
            FlipFromHandOnto(table, side, pile);
        } else {
            FlipFieldCardOnto(table, side, SlotOf(choice), pile);
        }
    }
    CheckGameEnd(table);
}

void ExpireFoul(Table& table, int side, Tick now) {
    // Testing the mark as well keeps the scene untouched on ticks when no foul is showing.
    if (table.Record.FoulUntil[At(side)] < now && table.Record.Fouled[At(side)]) {
        HideFoulMark(table, side);
        table.Record.FoulUntil[At(side)] = 0;
    }
}

}  // namespace zoruka
