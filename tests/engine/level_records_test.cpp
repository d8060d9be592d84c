// The records a match leaves beside the tallies: the winning streak, the longest one and the
// fastest win, timed on the match clock from the first flip to the winning card.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/stalemate.h"
#include "tests/engine/table_fixture.h"

namespace zoruka {
namespace {

struct Played {
    int winner;  // 0 the lower side (the player), 1 the computer, or kDraw
    Tick playTime;
};

struct Sequence {
    const char* what;
    std::vector<Played> matches;
    LevelRecords expected;  // Salt and Check are the file's business
};

// Plays each match at level 1 with the lower side at the mouse, from the deal through the
// countdown; the winning card falls playTime after the flip.
LevelRecords PlaySequence(const std::vector<Played>& matches, std::array<std::int32_t, 2> devices) {
    testing::TestTable t;
    t.settings.Device = devices;
    t.settings.Skill = 1;
    for (const Played& match : matches) {
        t.DealAndPlay();
        t.clock.Advance(match.playTime);
        FinishGame(t.table, match.winner);
    }
    EXPECT_EQ(t.settings.Records[0].LongestStreak, 0) << "another level's records stay";
    EXPECT_EQ(t.settings.Records[2].LongestStreak, 0) << "another level's records stay";
    return t.settings.Records[1];
}

TEST(LevelRecords, FollowTheSequenceOfResults) {
    const Sequence sequences[] = {
        {"nothing played", {}, {0, 0, 0, 0, 0}},
        {"one win", {{0, 41230}}, {1, 1, 41230, 0, 0}},
        {"a loss only", {{1, 20000}}, {0, 0, 0, 0, 0}},
        {"three wins, the fastest in the middle",
         {{0, 50000}, {0, 30000}, {0, 40000}},
         {3, 3, 30000, 0, 0}},
        {"a loss ends the streak, the longest stays",
         {{0, 50000}, {0, 45000}, {1, 10000}, {0, 60000}},
         {1, 2, 45000, 0, 0}},
        {"a draw ends the streak too", {{0, 50000}, {kDraw, 5000}}, {0, 1, 50000, 0, 0}},
        {"a fast loss is no fastest win", {{0, 50000}, {1, 1000}}, {0, 1, 50000, 0, 0}},
        {"a win at the flip itself still counts", {{0, 0}}, {1, 1, 1, 0, 0}},
        {"a new longest streak after a shorter one",
         {{0, 9000}, {1, 1}, {0, 8000}, {0, 7000}, {0, 9500}},
         {3, 3, 7000, 0, 0}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        const LevelRecords got = PlaySequence(s.matches, {DeviceMouse, DevicePaso});
        EXPECT_EQ(got.Streak, s.expected.Streak);
        EXPECT_EQ(got.LongestStreak, s.expected.LongestStreak);
        EXPECT_EQ(got.FastestWin, s.expected.FastestWin);
    }
}

TEST(LevelRecords, TheUpperSideCountsWhenItAloneIsAPerson) {
    const LevelRecords got =
        PlaySequence({{1, 30000}, {1, 20000}, {0, 100}}, {DevicePaso, DeviceKeybd});
    EXPECT_EQ(got.Streak, 0);
    EXPECT_EQ(got.LongestStreak, 2);
    EXPECT_EQ(got.FastestWin, 20000);
}

TEST(LevelRecords, TwoComputersRecordNothing) {
    const LevelRecords got =
        PlaySequence({{0, 30000}, {1, 20000}, {0, 100}}, {DevicePaso, DevicePaso});
    EXPECT_EQ(got.Streak, 0);
    EXPECT_EQ(got.LongestStreak, 0);
    EXPECT_EQ(got.FastestWin, 0);
}

// The time runs from the flip that starts play: not from the Start button, and a countdown
// after a stalemate does not set it back.
TEST(LevelRecords, TheTimeRunsFromTheFirstFlip) {
    testing::TestTable t;
    StartGame(t.table);
    t.clock.Advance(60000);  // a long wait in the countdown is not play
    t.RunCountdown();
    const Tick flip = t.clock.Now();
    ASSERT_EQ(t.table.match.State, StatePlaying);
    t.clock.Advance(12000);
    StartCountdown(t.table);
    t.RunCountdown();
    ASSERT_EQ(t.table.match.State, StatePlaying);
    t.clock.Advance(3000);
    FinishGame(t.table, 0);
    EXPECT_EQ(t.settings.Records[0].FastestWin, t.clock.Now() - flip);
    EXPECT_GT(t.settings.Records[0].FastestWin, 15000);
}

TEST(LevelRecords, CountsStayInTheirRange) {
    LevelRecords records{std::numeric_limits<std::int32_t>::max(),
                         std::numeric_limits<std::int32_t>::max(), 5, 0, 0};
    CountRecords(records, true, std::int64_t{1} << 40);
    EXPECT_EQ(records.Streak, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(records.FastestWin, 5);
    records.FastestWin = 0;
    CountRecords(records, true, std::int64_t{1} << 40);
    EXPECT_EQ(records.FastestWin, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace zoruka
