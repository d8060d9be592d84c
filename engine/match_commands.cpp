#include "engine/match_commands.h"

#include <algorithm>

#include "engine/computer_player.h"
#include "engine/match.h"
#include "engine/match_clock.h"
#include "engine/match_end.h"
#include "engine/stalemate.h"

namespace zoruka {
namespace {

bool IsSide(int side) {
    return side >= 0 && side < SideCount;
}

// Whatever an input then does, it first shows the stalemate watcher that someone is there.
bool StampIfPlaying(Table& table) {
    if (table.Record.State != StatePlaying || table.Record.PausedAt) {
        return false;
    }
    table.Record.LastAction = table.Clock.Now();
    return true;
}

void ApplyFoul(Table& table, int side) {
    ShowFoulMark(table, side);
    table.Record.FoulUntil[At(side)] = table.Clock.Now() + CurrentTimes(table.Settings).Foul;
}

// This machine's Beep setting is for its own people; a remote person's machine applies its
// own, so that side's beep always goes out.
void BeepFor(Table& table, int side) {
    if (table.Remote[At(side)] || BeepOn(table.Settings)) {
        table.Outside.Beep(side);
    }
}

// The side a refused isse of this machine beeps for: its first seat that is not remote.
int LocalSide(const Table& table) {
    return table.Remote[0] ? 1 : 0;
}

// A press from this machine counts for a local seat that plays with its device; a remote
// person's press counts for their own seat, by the rules of the device they played with.
bool IsPressersSeat(const Table& table, const FieldPress& press) {
    if (press.FromRemote) {
        return table.Remote[At(press.Side)];
    }
    return press.Device == PressDevice::Mouse ? IsLocalMouseSeat(table, press.Side)
                                              : IsLocalKeysSeat(table, press.Side);
}

// The pressed card fitted the pile(s) it was aimed at as the press's picture showed them, but
// the piles have changed since.
bool IsStaleMiss(const Table& table, const FieldPress& press) {
    if (!press.SeenPiles || press.SeenCard == NoCard || *press.SeenPiles == table.Record.PileTop) {
        return false;
    }
    const auto fittedThen = [&](int pile) {
        return CanStack(table.Settings, press.SeenCard, (*press.SeenPiles)[At(pile)]);
    };
    switch (press.Aim) {
        case PileChoice::Left:
            return fittedThen(0);
        case PileChoice::Right:
            return fittedThen(1);
        default:
            return fittedThen(0) || fittedThen(1);
    }
}

// A card that could not go where it was aimed is a foul, unless it declares the flip or the
// presser only saw the piles too late.
PressOutcome PlayOrDeclare(Table& table, const FieldPress& press) {
    if (PlayCard(table, press.Side, press.Slot, press.Aim)) {
        return PressOutcome::Played;
    }
    if (Declare(table, press.Side, FlipSlot(press.Slot))) {
        return PressOutcome::Declared;
    }
    if (IsStaleMiss(table, press)) {
        return PressOutcome::Missed;
    }
    BeepFor(table, press.Side);
    ApplyFoul(table, press.Side);
    return PressOutcome::Fouled;
}

// A seat the people at the presser's board play, not one played from another machine.
bool IsSeatHere(const Presser& presser, int side) {
    return !presser.Remote[At(side)];
}

// The pile a mouse button aims at: either pile, or under Right the left button's left pile
// and any other button's right pile.
PileChoice AimForButton(const GameSettings& settings, int button) {
    if (!RightOn(settings)) {
        return PileChoice::Either;
    }
    return button == LeftButton ? PileChoice::Left : PileChoice::Right;
}

// The first field slot under a key, lower side first, among the seats of the presser's board
// that play with the keys.
std::optional<FieldSpot> SlotUnderKey(const Presser& presser, std::int32_t keyCode) {
    for (int side = 0; side < SideCount; ++side) {
        if (!IsSeatHere(presser, side) || !PlaysWithKeys(presser.Settings, side)) {
            continue;
        }
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (presser.Settings.KeyCode[At(side)][At(slot)] == keyCode) {
                return FieldSpot{side, slot};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

void ShowIdleBoard(Table& table) {
    const EngineEntry entry(table);
    if (!entry.Entered()) {
        return;
    }
    ResetBoard(table);
    table.Scene.ShowIdleScreen();
}

void StartGame(Table& table) {
    const EngineEntry entry(table);
    if (!entry.Entered()) {
        return;
    }
    table.Record.PausedAt.reset();
    DealMatch(table);
    StartCountdown(table);
    table.Outside.SwitchMasterClock(true);
}

void StopGame(Table& table) {
    const EngineEntry entry(table);
    if (!entry.Entered()) {
        return;
    }
    table.Record.State = StateIdle;
    table.Record.PausedAt.reset();
    table.Outside.SwitchMasterClock(false);
    table.Scene.ShowIdleScreen();
    table.Record.Fouled.fill(false);  // the idle screen hides the foul marks
}

void PauseGame(Table& table) {
    const EngineEntry entry(table);
    if (!entry.Entered() || table.Record.State == StateIdle || table.Record.PausedAt) {
        return;
    }
    table.Record.PausedAt = table.Clock.Now();
    table.Outside.SwitchMasterClock(false);
}

void ResumeGame(Table& table) {
    const EngineEntry entry(table);
    Match& m = table.Record;
    if (!entry.Entered() || !m.PausedAt) {
        return;
    }
    const Tick stood = std::max<Tick>(0, table.Clock.Now() - *m.PausedAt);
    m.PausedAt.reset();
    // Zero is "nothing waited for", and a lock-out lifted only by a press waits for ever.
    const auto moveOn = [stood](Tick& due) {
        if (due != 0 && due < ForeverTick - stood) {
            due += stood;
        }
    };
    for (auto& side : m.RefillDue) {
        for (Tick& due : side) {
            moveOn(due);
        }
    }
    for (Tick& due : m.ThinkDue) {
        moveOn(due);
    }
    for (Tick& due : m.FoulUntil) {
        moveOn(due);
    }
    moveOn(m.CountdownAt);
    moveOn(m.LastAction);
    moveOn(m.PlayStartedAt);
    if (m.State != StateIdle) {
        table.Outside.SwitchMasterClock(true);
    }
}

void MasterClockTick(Table& table) {
    const EngineEntry entry(table);
    if (!entry.Entered() || table.Record.PausedAt) {
        return;
    }
    const Tick now = table.Clock.Now();
    const Match& m = table.Record;
    if (m.State == StateCountdown) {
        CountdownTick(table, now);
    } else if (m.State == StatePlaying) {
        // Each pass may end the match, so State is read again after it.
        ComputerMoves(table, now);
        if (m.State == StatePlaying) {
            RefillField(table, now);
        }
        if (m.State == StatePlaying) {
            ExpireFoul(table, 0, now);
            ExpireFoul(table, 1, now);
            WatchStalemate(table, now);
        }
    }
}

PressOutcome PressFieldCard(Table& table, const FieldPress& press) {
    const EngineEntry entry(table);
    if (!entry.Entered() || !IsSide(press.Side) || press.Slot < 0 || press.Slot >= SlotCount ||
        !StampIfPlaying(table) || !IsPressersSeat(table, press)) {
        return PressOutcome::Ignored;
    }
    const int side = press.Side;
    const CardCode card = table.Record.FieldCard[At(side)][At(press.Slot)];
    // A second press on a card just played finds its slot empty or refilled.
    if (card != press.SeenCard) {
        return PressOutcome::Ignored;
    }
    if (press.Device == PressDevice::Mouse) {
        // Under Candy a mouse press lifts a lock-out; without it a locked-out side waits.
        if (CandyOn(table.Settings)) {
            ExpireFoul(table, side, ForeverTick);
        } else if (table.Record.FoulUntil[At(side)] != 0) {
            return PressOutcome::Ignored;
        }
    } else if (card == NoCard || table.Record.FoulUntil[At(side)] != 0) {
        // The keys pass over an empty slot and a lock-out silently.
        return PressOutcome::Ignored;
    }
    return PlayOrDeclare(table, press);
}

PressOutcome CallLocalIsse(Table& table) {
    const EngineEntry entry(table);
    if (!entry.Entered() || !StampIfPlaying(table)) {
        return PressOutcome::Ignored;
    }
    int accepted = 0;
    for (int side = 0; side < SideCount; ++side) {
        if (IsLocalPerson(table, side) && table.Record.HandCount[At(side)] > 0 &&
            Declare(table, side, FlipFromHand)) {
            ++accepted;
        }
    }
    if (accepted == 0) {
        BeepFor(table, LocalSide(table));
        return PressOutcome::Refused;
    }
    return PressOutcome::Declared;
}

PressOutcome CallIsse(Table& table, int side) {
    const EngineEntry entry(table);
    if (!entry.Entered() || !IsSide(side) || !StampIfPlaying(table)) {
        return PressOutcome::Ignored;
    }
    if (IsPersonSeat(table, side) && table.Record.HandCount[At(side)] > 0 &&
        Declare(table, side, FlipFromHand)) {
        return PressOutcome::Declared;
    }
    BeepFor(table, side);
    return PressOutcome::Refused;
}

void Stamp(Table& table) {
    const EngineEntry entry(table);
    if (entry.Entered()) {
        StampIfPlaying(table);
    }
}

FieldPress LocalPress(FieldSpot spot, CardCode shown, PileChoice aim, PressDevice device) {
    FieldPress press;
    press.Side = spot.Side;
    press.Slot = spot.Slot;
    press.SeenCard = shown;
    press.Aim = aim;
    press.Device = device;
    return press;
}

Presser PresserAt(const Table& table) {
    return {table.Settings, table.Remote, table.Scene};
}

BoardCommand CommandForClick(const Presser& presser, int control, int button) {
    const PressedSpot spot = SpotOfControl(control);
    BoardCommand command;
    switch (spot.What) {
        case PressedSpot::Kind::FieldCard:
            if (IsSeatHere(presser, spot.Side) && PlaysWithMouse(presser.Settings, spot.Side)) {
                command.What = BoardCommand::Kind::Field;
                command.Press =
                    LocalPress({spot.Side, spot.Slot}, presser.Scene.ShownCard(control),
                               AimForButton(presser.Settings, button), PressDevice::Mouse);
            } else {
                command.What = BoardCommand::Kind::Stamp;
            }
            break;
        case PressedSpot::Kind::Hand:
            command.What =
                IsSeatHere(presser, spot.Side) && IsHumanSide(presser.Settings, spot.Side)
                    ? BoardCommand::Kind::Isse
                    : BoardCommand::Kind::Stamp;
            break;
        case PressedSpot::Kind::Nothing:
            break;
    }
    return command;
}

BoardCommand CommandForKey(const Presser& presser, std::optional<std::int32_t> keyCode) {
    BoardCommand command;
    command.What = BoardCommand::Kind::Stamp;
    if (!keyCode) {
        return command;
    }
    // The isse key comes first, even where a side has the same key for a slot.
    if (*keyCode == presser.Settings.Isse) {
        command.What = BoardCommand::Kind::Isse;
    } else if (const std::optional<FieldSpot> spot = SlotUnderKey(presser, *keyCode)) {
        command.What = BoardCommand::Kind::Field;
        command.Press =
            LocalPress(*spot, presser.Scene.ShownCard(BaPic(spot->Side * SlotCount + spot->Slot)),
                       PileChoice::Either, PressDevice::Keys);
    }
    return command;
}

PressOutcome RunCommand(Table& table, const BoardCommand& command) {
    switch (command.What) {
        case BoardCommand::Kind::Field:
            return PressFieldCard(table, command.Press);
        case BoardCommand::Kind::Isse:
            return CallLocalIsse(table);
        case BoardCommand::Kind::Stamp:
            Stamp(table);
            break;
        case BoardCommand::Kind::Nothing:
            break;
    }
    return PressOutcome::Ignored;
}

}  // namespace zoruka
