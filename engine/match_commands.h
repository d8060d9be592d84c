#pragma once
// The engine's front door: everything that enters a match from outside comes through these few
// operations, whether a person pressed on this machine or on another one. Each runs to its end
// before anything else may touch the match (see EngineEntry); the steps behind them are the
// engine's own.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/table.h"

namespace zoruka {

// Mouse buttons as the board reports them.
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

// How a person plays: the mouse and the keys follow different rules for a locked-out side.
enum class PressDevice : std::uint8_t { Mouse, Keys };

// A press on one of a side's field cards, as a meaning rather than a place on the screen.
struct FieldPress {
    int Side = 0;
    int Slot = 0;  // 0..3, left to right
    // The card the presser saw in the slot; a press on a card that has gone since is ignored.
    CardCode SeenCard = NoCard;
    // The pile aimed at, already resolved from the presser's button and Right setting.
    PileChoice Aim = PileChoice::Either;
    PressDevice Device = PressDevice::Mouse;
    // Made by the remote person of Side on their own machine, with their own Device. A press
    // from this machine counts only for a local seat that plays with Device.
    bool FromRemote = false;
    // The pile tops of the picture the press was made on, when that picture may be out of
    // date. A play that fails only because the piles changed since, while the card fitted the
    // aimed pile(s) as the picture showed them, is a miss rather than a foul.
    std::optional<std::array<CardCode, 2>> SeenPiles;
};

// What a press came to.
enum class PressOutcome : std::uint8_t {
    Ignored,   // not during play, not the presser's to make, or the card has gone: at most stamped
    Played,    // the card went onto a pile
    Declared,  // an isse declaration was taken
    Missed,    // a stale view: stamped only, no foul
    Fouled,    // a foul: marked, beeped and, where the rules lock out, locked out
    Refused,   // an isse call nobody could declare: beeped, no foul
};

struct FieldSpot {
    int Side = 0;
    int Slot = 0;
};

// Lays the idle board out, as the program shows it before the first match.
void ShowIdleBoard(Table& table);

// The beat of the master clock, in milliseconds.
inline constexpr Tick MasterClockPeriod = 50;

// Deals a new match and starts its countdown and the master clock.
void StartGame(Table& table);
// Halts a match where it stands: nothing is counted, and the board goes idle.
void StopGame(Table& table);
// One beat of the 50 ms master clock.
void MasterClockTick(Table& table);
// While a player on another machine cannot be heard, a running match stands still: its clock
// stops, and no beat, press or stamp moves it. Resuming moves every time the match waits for
// on by as long as it stood, so that it goes on exactly where it stopped.
void PauseGame(Table& table);
void ResumeGame(Table& table);

PressOutcome PressFieldCard(Table& table, const FieldPress& press);

// The isse of the people at this machine (the isse key, a press on the hand pile of a local
// person seat). They share one keyboard and mouse, so it declares for every local person seat.
PressOutcome CallLocalIsse(Table& table);
// The isse of the person on one seat, for that seat alone: a remote person's call.
PressOutcome CallIsse(Table& table, int side);

// A press that plays nothing (a key without a slot, a codeless key): during play it shows the
// stalemate watcher that someone is there.
void Stamp(Table& table);

// A press of this machine's mouse or keys on a field slot where the board shows `shown`.
FieldPress LocalPress(FieldSpot spot, CardCode shown, PileChoice aim, PressDevice device);

// Who presses at one board and by what rules: the settings of the people there (their devices,
// slot keys, isse key and Right), the seats played from another machine, and the board as
// they see it. A guest's board is its own: its person sits below, the host's person above.
struct Presser {
    const GameSettings& Settings;
    std::array<bool, SideCount> Remote{};
    const BoardScene& Scene;
};

// The people at a table's own board.
Presser PresserAt(const Table& table);

// What a click or a key of the people at a board comes to.
struct BoardCommand {
    enum class Kind : std::uint8_t {
        Nothing,  // a press on a control that takes none: not even a stamp
        Field,    // Press, a field press of a seat of this board
        Isse,     // the isse of the people at this board
        Stamp,    // a sign of life only
    };
    Kind What = Kind::Nothing;
    FieldPress Press;
};

// The one rule for what a click with a mouse button on a board control means: a field card is
// pressed by the seat that plays it with the mouse, aimed as the button and Right say; a hand
// pile or its count is the isse of a person of this board; any other press on a field card or
// hand is a stamp, and one elsewhere nothing.
BoardCommand CommandForClick(const Presser& presser, int control, int button);
// The one rule for a key, by its virtual-key code (nothing for a key without one): the isse key
// first, then the first slot under the key among the seats that play with the keys, lower side
// first; any other key is a stamp.
BoardCommand CommandForKey(const Presser& presser, std::optional<std::int32_t> keyCode);

// A command of the people at this machine, entered through the door it names.
PressOutcome RunCommand(Table& table, const BoardCommand& command);

}  // namespace zoruka
