/*
 * Turns the stored tallies and records into display rows holding numbers and finished text.
 * ScoreRows and RecordRows walk the levels and leave the wording to FormatWinRate and
 * FormatWinTime, which work in integers throughout. Nothing here changes the settings or keeps
 * state between calls.
 */
#include "settings/score_table.h"

namespace zoruka {

namespace {

ScoreRow MakeRow(std::int64_t win, std::int64_t lose, std::int64_t draw) {
    return {win, lose, draw, FormatWinRate(win, win + lose + draw)};
}

}  // namespace

std::array<ScoreRow, LevelCount + 1> ScoreRows(const GameSettings& settings) {
    std::array<ScoreRow, LevelCount + 1> rows;
    std::int64_t win = 0;
    std::int64_t lose = 0;
    std::int64_t draw = 0;
    for (std::size_t level = 0; level < settings.Scores.size(); ++level) {
        const ScoreTally& tally = settings.Scores[level];
        rows[level] = MakeRow(tally.Win, tally.Lose, tally.Draw);
        win += tally.Win;
        lose += tally.Lose;
        draw += tally.Draw;
    }
    // The total's rate is worked out from the summed tallies, not averaged from the levels' rates,
    // so a level with more games weighs more.
    rows[TotalRow] = MakeRow(win, lose, draw);
    return rows;
}

std::string FormatWinRate(std::int64_t wins, std::int64_t games) {
    if (games == 0) {
        return "0.00";
    }
    // In hundredths of a percent; the magnitudes of 32-bit tallies keep this far from the
    // 64-bit limit.
    std::int64_t numerator = wins * 10000;
    std::int64_t denominator = games;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const std::int64_t magnitude = negative ? -numerator : numerator;
    std::int64_t hundredths = magnitude / denominator;
    // Twice the remainder is compared, so no half is lost to division: 2 wins of 3 give 6666
    // remainder 2, and 4 >= 3 makes it 66.67.
    if (2 * (magnitude % denominator) >= denominator) {
        ++hundredths;
    }
    // The sign is put on as text because -0.50 has a whole part of 0, which would lose it; a rate
    // rounded to zero gets none.
    std::string text = negative && hundredths != 0 ? "-" : "";
    text += std::to_string(hundredths / 100);
    text += hundredths % 100 < 10 ? ".0" : ".";
    text += std::to_string(hundredths % 100);
    return text;
}

std::array<RecordRow, LevelCount> RecordRows(const GameSettings& settings) {
    std::array<RecordRow, LevelCount> rows;
    for (std::size_t level = 0; level < rows.size(); ++level) {
        const LevelRecords& records = settings.Records[level];
        rows[level] = {records.Streak, records.LongestStreak, FormatWinTime(records.FastestWin)};
    }
    return rows;
}

std::string FormatWinTime(std::int32_t milliseconds) {
    if (milliseconds <= 0) {
        return {};
    }
    const std::int64_t tenths = (static_cast<std::int64_t>(milliseconds) + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace zoruka
