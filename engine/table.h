#pragma once
// The match record and the table it is played on: who sits at each side, and the one way in.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/cards.h"
#include "engine/game_settings.h"
#include "engine/seams.h"
#include "scene/board_scene.h"

namespace zoruka {

enum MatchState : std::int16_t { StateIdle = 0, StateCountdown = 1, StatePlaying = 2 };

// What a side turns over at the next flip: nothing declared yet, the top of its hand, or one
// of its field cards, whose slot 0..3 is then the value.
enum class Flip : std::int8_t { None = -2, FromHand = -1 };
inline constexpr Flip FlipNone = Flip::None;
inline constexpr Flip FlipFromHand = Flip::FromHand;
constexpr Flip FlipSlot(int slot) {
    return static_cast<Flip>(slot);
}
constexpr int SlotOf(Flip choice) {
    return static_cast<int>(choice);
}

// How a match ended. The values are those of a winning side, -1 for a draw and -2 while the
// match is undecided.
enum class MatchResult : std::int8_t { None = -2, Draw = -1, LowerWon = 0, UpperWon = 1 };

constexpr MatchResult WonBy(int side) {
    return side == 0 ? MatchResult::LowerWon : MatchResult::UpperWon;
}
// The winning side of a match one side won.
constexpr int WinnerOf(MatchResult result) {
    return result == MatchResult::UpperWon ? 1 : 0;
}

// The centre pile a play aims at (Either lets ChoosePile pick), or the one ChoosePile found
// (None when neither takes the card). Left and Right are the piles 0 and 1.
enum class PileChoice : std::int8_t { None = -2, Either = -1, Left = 0, Right = 1 };

// Counts and card codes are ints: they never leave 0..53, so no width can overflow.
struct Match {
    MatchState State = StateIdle;
    std::array<int, SideCount> HandCount{};
    std::array<int, SideCount> FieldCount{};
    std::array<std::array<CardCode, SlotCount>, SideCount> FieldCard{};
    std::array<std::array<Tick, SlotCount>, SideCount> RefillDue{};
    std::array<Tick, SideCount> ThinkDue{};
    std::array<CardCode, 2> PileTop{};
    std::array<int, 2> PileFace{};
    std::array<Flip, SideCount> FlipChoice{FlipNone, FlipNone};
    bool StalemateSeen = false;
    int CountdownStep = 0;
    Tick CountdownAt = 0;
    std::array<Tick, SideCount> FoulUntil{};
    // The side is under a foul: its mark shows until FoulUntil has passed.
    std::array<bool, SideCount> Fouled{};
    MatchResult Result = MatchResult::None;
    Tick LastAction = 0;
    Tick PlayStartedAt = 0;  // the match's first flip; 0 until it
    // Since when a running match stands still (PauseGame); none while it runs.
    std::optional<Tick> PausedAt;

    friend bool operator==(const Match&, const Match&) = default;
};

// What the board window plays a match with: the record, the deck, the scene it draws on, the
// settings it reads and the outside world.
struct Table {
    Table(GameSettings& gameSettings, BoardScene& boardScene, TickSource& tickSource,
          RandomSource& randomSource, MatchOutside& matchOutside)
        : Settings(gameSettings),
          Scene(boardScene),
          Clock(tickSource),
          Random(randomSource),
          Outside(matchOutside) {}

    GameSettings& Settings;
    BoardScene& Scene;
    TickSource& Clock;
    RandomSource& Random;
    MatchOutside& Outside;
    Deck Cards;
    Match Record;
    // The sides whose person plays on another machine. A remote seat is a person seat this
    // machine does not press for; its Device in the settings stays this machine's own.
    std::array<bool, SideCount> Remote{};
    bool InsideEngine = false;  // held by EngineEntry
};

// Who sits at a side: the computer, a person here, or a person on another machine.
inline bool IsComputerSeat(const Table& table, int side) {
    return !table.Remote[static_cast<std::size_t>(side)] && IsComputerSide(table.Settings, side);
}
inline bool IsPersonSeat(const Table& table, int side) {
    return !IsComputerSeat(table, side);
}
inline bool IsLocalPerson(const Table& table, int side) {
    return !table.Remote[static_cast<std::size_t>(side)] && IsHumanSide(table.Settings, side);
}
inline bool IsLocalMouseSeat(const Table& table, int side) {
    return !table.Remote[static_cast<std::size_t>(side)] && PlaysWithMouse(table.Settings, side);
}
inline bool IsLocalKeysSeat(const Table& table, int side) {
    return !table.Remote[static_cast<std::size_t>(side)] && PlaysWithKeys(table.Settings, side);
}
inline int PersonSeatCount(const Table& table) {
    return (IsPersonSeat(table, 0) ? 1 : 0) + (IsPersonSeat(table, 1) ? 1 : 0);
}

// Whatever enters the rules from outside (the clock's tick, a press, a key, a menu command)
// runs to its end before anything else may touch the match: a message box opened inside, for
// a failed sound, runs a nested event loop, and what that loop delivers meanwhile is dropped.
// Every operation of the front door (engine/match_commands.h) holds one while it runs.
class EngineEntry {
  public:
    explicit EngineEntry(Table& table) : table_(table), entered_(!table.InsideEngine) {
        table_.InsideEngine = true;
    }
    ~EngineEntry() {
        if (entered_) {
            table_.InsideEngine = false;
        }
    }
    EngineEntry(const EngineEntry&) = delete;
    EngineEntry& operator=(const EngineEntry&) = delete;

    // False when something else is inside already: the caller then does nothing.
    bool Entered() const { return entered_; }

  private:
    Table& table_;
    bool entered_;
};

constexpr int OtherSide(int side) {
    return 1 - side;
}

// The array position of a side, a slot or a pile.
constexpr std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

}  // namespace zoruka
