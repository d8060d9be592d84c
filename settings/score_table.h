#pragma once
// The numbers of the Scores dialog: the tallies of each level and of all levels together,
// each row with its win rate.

#include <array>
#include <cstdint>
#include <string>

#include "engine/game_settings.h"

namespace zoruka {

// 64 bits wide: three levels of 32-bit tallies, and the games of a row, always fit.
struct ScoreRow {
    std::int64_t Win = 0;
    std::int64_t Lose = 0;
    std::int64_t Draw = 0;
    std::string Rate;  // "##0.00", without the percent sign
};

inline constexpr int TotalRow = LevelCount;

// Rows 0 to 2 are the levels, row 3 the totals.
std::array<ScoreRow, LevelCount + 1> ScoreRows(const GameSettings& settings);

// Wins / games x 100, two decimals, a half rounding away from zero, computed exactly so that
// 1 win of 32 shows 3.13. No games shows "0.00". Hand-edited tallies may be negative; any
// non-zero number of games is divided by all the same.
std::string FormatWinRate(std::int64_t wins, std::int64_t games);

// A level's records as the Scores dialog shows them.
struct RecordRow {
    std::int32_t Streak = 0;
    std::int32_t LongestStreak = 0;
    std::string FastestWin;  // FormatWinTime of the level's fastest win
};

std::array<RecordRow, LevelCount> RecordRows(const GameSettings& settings);

// Seconds with one decimal, a half rounding up: 12345 ms show "12.3", 12350 ms "12.4". The
// empty text for no win (0 or less).
std::string FormatWinTime(std::int32_t milliseconds);

}  // namespace zoruka
