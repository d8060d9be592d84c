/*
 * Notices when play is stuck, shows people what they can declare, and collects the declarations
 * until the countdown can start. FlipChoice ties the two halves together: Declare fills it, and a
 * side that has one gets no new mark.
 */
#include "engine/stalemate.h"

#include "engine/match_clock.h"

namespace zoruka {
namespace {

void ShowHandMark(Table& table, int side) {
    if (table.Record.FlipChoice[At(side)] == FlipNone) {
        table.Scene.SetVisible(GoTePic(side), true);
    }
}

// The side's mark where it has something to declare: its hand, or under Whole its field.
// Returns false when the side has nothing to declare.
bool ShowDeclarationMark(Table& table, int side) {
    if (table.Record.HandCount[At(side)] != 0) {
        ShowHandMark(table, side);
        return true;
    }
    if (WholeOn(table.Settings)) {
        ShowFieldMark(table, side);
        return true;
    }
    return false;
}

}  // namespace

void WatchStalemate(Table& table, Tick now) {
    Match& m = table.Record;
    // StalemateSeen keeps this from acting again on each tick. With a Lock of 3000 and a last
    // action at 10000, it first acts at 13000.
    if (m.StalemateSeen || now - m.LastAction < CurrentTimes(table.Settings).Lock ||
        !IsStalemate(table)) {
        return;
    }
    m.StalemateSeen = true;
    const int people = PersonSeatCount(table);
    if (people == 0) {
        StartCountdown(table);
    } else if (people == 2) {
        ShowDeclarationMark(table, 0);
        ShowDeclarationMark(table, 1);
    } else {
        const int person = IsPersonSeat(table, 0) ? 0 : 1;
        // A lone person with an empty hand and Whole off has nothing to declare, so waiting would
        // never end.
        if (!ShowDeclarationMark(table, person)) {
            StartCountdown(table);
        }
    }
}

void ShowFieldMark(Table& table, int side) {
    const Match& m = table.Record;
    if (m.FlipChoice[At(side)] != FlipNone) {
        return;
    }
    // The outermost card lies nearest the board's edge: the last slot of the lower row, the
    // first of the upper.
    int outermost = -1;
    for (int k = 0; k < SlotCount && outermost < 0; ++k) {
        // With cards in slots 0 and 2, the lower side gets 2 and the upper 0.
        const int slot = side == 0 ? SlotCount - 1 - k : k;
        if (m.FieldCard[At(side)][At(slot)] != NoCard) {
            outermost = slot;
        }
    }
    table.Scene.ShowFieldMark(side, outermost);
}

// True means the press was accepted, which includes a repeat; the first choice then stands.
bool Declare(Table& table, int side, Flip choice) {
    Match& m = table.Record;
    const GameSettings& settings = table.Settings;
    if (IsComputerSeat(table, side)) {
        return false;
    }
    const bool slotChoice = choice != FlipFromHand;
    // A field card can be declared only once the hand is empty. For FlipFromHand the hand is not
    // checked here, so the caller must do it, as DeclareIsse does.
    if (slotChoice &&
        (m.HandCount[At(side)] > 0 || m.FieldCard[At(side)][At(SlotOf(choice))] == NoCard ||
         !WholeAcceptsFieldDeclaration(settings))) {
        return false;
    }
    if (m.FlipChoice[At(side)] != FlipNone) {
        return true;
    }
    if (!IsStalemate(table)) {
        return false;
    }
    m.FlipChoice[At(side)] = choice;
    table.Scene.SetVisible(slotChoice ? GoBaPic(side) : GoTePic(side), false);
    const int other = OtherSide(side);
    // Under Whole a field declaration also commits the other side's hand, without waiting for its
    // person.
    if (slotChoice && WholeOn(settings) && m.HandCount[At(other)] > 0 &&
        m.FlipChoice[At(other)] == FlipNone) {
        m.FlipChoice[At(other)] = FlipFromHand;
    }
    int needed = 0;
    int declared = 0;
    for (int s = 0; s < SideCount; ++s) {
        if (IsPersonSeat(table, s) && (WholeOn(settings) || m.HandCount[At(s)] > 0)) {
            ++needed;
        }
        if (m.FlipChoice[At(s)] != FlipNone) {
            ++declared;
        }
    }
    // Declarations can exceed the need: a lone person's field card under Whole may bring in the
    // computer's hand, giving two declared for one needed.
    if (declared >= needed) {
        StartCountdown(table);
    }
    return true;
}

}  // namespace zoruka
