#pragma once
// The match record and the play rules every kind of player shares.

#include <array>
#include <cstdint>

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
    bool InsideEngine = false;  // held by EngineEntry
};

// Whatever enters the rules from outside (the clock's tick, a press, a key, a menu command)
// runs to its end before anything else may touch the match: a message box opened inside, for
// a failed sound, runs a nested event loop, and what that loop delivers meanwhile is dropped.
// MasterClockTick, StartGame, StopGame and the input handlers each hold one while they run.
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

bool CanStack(const GameSettings& settings, CardCode card, CardCode top);
PileChoice ChoosePile(Table& table, CardCode card, PileChoice which);
void PutOnPile(Table& table, int pile, CardCode card);
void TakeFromField(Table& table, int side, int slot);
Tick NextThinkTime(Table& table);
bool TryPlay(Table& table, int side, int slot, PileChoice which);
bool IsStalemate(Table& table);
void ResetBoard(Table& table);
void StartGame(Table& table);

// A foul mark and the record's foul state change together.
void ShowFoulMark(Table& table, int side);
void HideFoulMark(Table& table, int side);

// The board half of the rules: the scene follows the record.
void UpdateHandDisplay(Table& table, int side);

}  // namespace zoruka
