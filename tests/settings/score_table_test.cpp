#include "settings/score_table.h"

#include <gtest/gtest.h>

#include <limits>

namespace zoruka {
namespace {

struct RateCase {
    std::int64_t Wins;
    std::int64_t Games;
    const char* Shown;
};

TEST(FormatWinRate, RoundsTheHundredthsHalfUp) {
    const RateCase cases[] = {
        {2, 3, "66.67"},
        {1, 1, "100.00"},
        {1, 8, "12.50"},
        {1, 32, "3.13"},
        {0, 5, "0.00"},
        {3, 4, "75.00"},
        {0, 0, "0.00"},
        {1, 3, "33.33"},
        // Exact halves: single precision would show some of these a hundredth low.
        {1, 160, "0.63"},
        {1, 20000, "0.01"},
        {3, 20000, "0.02"},
        {1, 40000, "0.00"},
        {1, 7, "14.29"},
        {7, 7, "100.00"},
    };
    for (const RateCase& c : cases) {
        EXPECT_EQ(FormatWinRate(c.Wins, c.Games), c.Shown) << c.Wins << " of " << c.Games;
    }
}

// Tallies edited by hand can be negative; any number of games but 0 is divided by.
TEST(FormatWinRate, TakesNegativeTalliesWithoutFailing) {
    const RateCase cases[] = {
        {5, 2, "250.00"},  {-1, 4, "-25.00"}, {1, -4, "-25.00"},   {-1, -8, "12.50"},
        {-1, 32, "-3.13"}, {-1, 0, "0.00"},   {-1, 40000, "0.00"},
    };
    for (const RateCase& c : cases) {
        EXPECT_EQ(FormatWinRate(c.Wins, c.Games), c.Shown) << c.Wins << " of " << c.Games;
    }
}

TEST(ScoreRows, AddsTheLevelsIntoTheTotalRow) {
    GameSettings settings = InitialSettings();
    settings.Scores[0] = {2, 1, 0, 0, 0};
    settings.Scores[1] = {1, 7, 0, 0, 0};
    settings.Scores[2] = {0, 0, 4, 0, 0};
    const auto rows = ScoreRows(settings);
    EXPECT_EQ(rows[0].Rate, "66.67");
    EXPECT_EQ(rows[1].Rate, "12.50");
    EXPECT_EQ(rows[2].Rate, "0.00");
    EXPECT_EQ(rows[TotalRow].Win, 3);
    EXPECT_EQ(rows[TotalRow].Lose, 8);
    EXPECT_EQ(rows[TotalRow].Draw, 4);
    EXPECT_EQ(rows[TotalRow].Rate, "20.00");
}

// Three levels of the largest tallies the file can hold: neither the totals nor the games of
// a row wrap around.
TEST(ScoreRows, KeepsLargeTalliesExact) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    GameSettings settings = InitialSettings();
    settings.Scores.fill({most, most, most, 0, 0});
    const auto rows = ScoreRows(settings);
    EXPECT_EQ(rows[0].Rate, "33.33");
    EXPECT_EQ(rows[TotalRow].Win, 3LL * most);
    EXPECT_EQ(rows[TotalRow].Draw, 3LL * most);
    EXPECT_EQ(rows[TotalRow].Rate, "33.33");

    settings.Scores.fill({most, 0, 0, 0, 0});
    settings.Scores[2] = {0, 0, 40000, 0, 0};
    const auto mostlyWins = ScoreRows(settings);
    EXPECT_EQ(mostlyWins[TotalRow].Win, 2LL * most);
    EXPECT_EQ(mostlyWins[TotalRow].Rate, "100.00");
}

// 32767 of each in one level: the games of that row, 98301, are counted as they are; a
// negative tally counts against the others.
TEST(ScoreRows, CountsGamesBeyondSixteenBits) {
    GameSettings settings = InitialSettings();
    settings.Scores[1] = {32767, 32767, 32767, 0, 0};
    settings.Scores[0] = {-32768, 0, 0, 0, 0};
    const auto rows = ScoreRows(settings);
    EXPECT_EQ(rows[1].Rate, "33.33");
    EXPECT_EQ(rows[0].Rate, "100.00");
    EXPECT_EQ(rows[TotalRow].Win, -1);
    // -1 of 65533 is a rate that rounds to nothing, shown without a sign.
    EXPECT_EQ(rows[TotalRow].Rate, "0.00");
}

}  // namespace
}  // namespace zoruka
