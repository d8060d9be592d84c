// The records a match leaves beside the tallies: the winning streak, the longest one and the
// fastest win, timed on the match clock from the first flip to the winning card.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/match_commands.h"
#include "engine/match_end.h"
#include "engine/stalemate.h"
#include "tests/engine/table_fixture.h"

namespace zoruka {
namespace {

struct Played {
    MatchResult Result;
    Tick PlayTime;
};

// The sides' wins, short for the tables below: the lower side is the player.
constexpr MatchResult Lower = MatchResult::LowerWon;
constexpr MatchResult Upper = MatchResult::UpperWon;

struct Sequence {
    const char* What;
    std::vector<Played> Matches;
    LevelRecords Expected;  // Salt and Check are the file's business
};

// Plays each match at level 1 with the lower side at the mouse, from the deal through the
// countdown; the winning card falls playTime after the flip.
LevelRecords PlaySequence(const std::vector<Played>& matches, std::array<std::int32_t, 2> devices) {
    testing::TestTable t;
    t.Settings.Device = devices;
    t.Settings.Skill = 1;
    for (const Played& match : matches) {
        t.DealAndPlay();
        t.Clock.Advance(match.PlayTime);
        FinishGame(t.Game, match.Result);
    }
    EXPECT_EQ(t.Settings.Records[0].LongestStreak, 0) << "another level's records stay";
    EXPECT_EQ(t.Settings.Records[2].LongestStreak, 0) << "another level's records stay";
    return t.Settings.Records[1];
}

TEST(LevelRecords, FollowTheSequenceOfResults) {
    const Sequence sequences[] = {
        {"nothing played", {}, {0, 0, 0, 0, 0}},
        {"one win", {{Lower, 41230}}, {1, 1, 41230, 0, 0}},
        {"a loss only", {{Upper, 20000}}, {0, 0, 0, 0, 0}},
        {"three wins, the fastest in the middle",
         {{Lower, 50000}, {Lower, 30000}, {Lower, 40000}},
         {3, 3, 30000, 0, 0}},
        {"a loss ends the streak, the longest stays",
         {{Lower, 50000}, {Lower, 45000}, {Upper, 10000}, {Lower, 60000}},
         {1, 2, 45000, 0, 0}},
        {"a draw ends the streak too",
         {{Lower, 50000}, {MatchResult::Draw, 5000}},
         {0, 1, 50000, 0, 0}},
        {"a fast loss is no fastest win", {{Lower, 50000}, {Upper, 1000}}, {0, 1, 50000, 0, 0}},
        {"a win at the flip itself still counts", {{Lower, 0}}, {1, 1, 1, 0, 0}},
        {"a new longest streak after a shorter one",
         {{Lower, 9000}, {Upper, 1}, {Lower, 8000}, {Lower, 7000}, {Lower, 9500}},
         {3, 3, 7000, 0, 0}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.What);
        const LevelRecords got = PlaySequence(s.Matches, {DeviceMouse, DevicePaso});
        EXPECT_EQ(got.Streak, s.Expected.Streak);
        EXPECT_EQ(got.LongestStreak, s.Expected.LongestStreak);
        EXPECT_EQ(got.FastestWin, s.Expected.FastestWin);
    }
}

TEST(LevelRecords, TheUpperSideCountsWhenItAloneIsAPerson) {
    const LevelRecords got =
        PlaySequence({{Upper, 30000}, {Upper, 20000}, {Lower, 100}}, {DevicePaso, DeviceKeybd});
    EXPECT_EQ(got.Streak, 0);
    EXPECT_EQ(got.LongestStreak, 2);
    EXPECT_EQ(got.FastestWin, 20000);
}

TEST(LevelRecords, TwoComputersRecordNothing) {
    const LevelRecords got =
        PlaySequence({{Lower, 30000}, {Upper, 20000}, {Lower, 100}}, {DevicePaso, DevicePaso});
    EXPECT_EQ(got.Streak, 0);
    EXPECT_EQ(got.LongestStreak, 0);
    EXPECT_EQ(got.FastestWin, 0);
}

// The time runs from the flip that starts play: not from the Start button, and a countdown
// after a stalemate does not set it back.
TEST(LevelRecords, TheTimeRunsFromTheFirstFlip) {
    testing::TestTable t;
    StartGame(t.Game);
    t.Clock.Advance(60000);  // a long wait in the countdown is not play
    t.RunCountdown();
    const Tick flip = t.Clock.Now();
    ASSERT_EQ(t.Game.Record.State, StatePlaying);
    t.Clock.Advance(12000);
    StartCountdown(t.Game);
    t.RunCountdown();
    ASSERT_EQ(t.Game.Record.State, StatePlaying);
    t.Clock.Advance(3000);
    FinishGame(t.Game, MatchResult::LowerWon);
    EXPECT_EQ(t.Settings.Records[0].FastestWin, t.Clock.Now() - flip);
    EXPECT_GT(t.Settings.Records[0].FastestWin, 15000);
}

// A box a failed result sound opens may stay open for seconds: the win is timed at the
// winning play, not when the box is closed.
TEST(LevelRecords, TheWinIsTimedAtTheWinningPlayNotAfterItsSound) {
    testing::TestTable t;
    t.DealAndPlay();
    const Tick flip = t.Clock.Now();
    t.Clock.Advance(5000);
    t.SetPosition({{{testing::Spade(5), 0, 0, 0}, {testing::Heart(9), 0, 0, 0}}},
                  {testing::Spade(4), testing::Spade(12)}, {0, 10});
    t.Outside.OnSound = [&](GameSound) { t.Clock.Advance(10000); };
    FieldPress last;
    last.SeenCard = testing::Spade(5);
    ASSERT_EQ(PressFieldCard(t.Game, last), PressOutcome::Played);
    ASSERT_EQ(t.Game.Record.Result, MatchResult::LowerWon);
    EXPECT_EQ(t.Clock.Now(), flip + 15000) << "the sound took its time";
    EXPECT_EQ(t.Settings.Records[0].FastestWin, 5000);
}

// The result of a match played at one level is counted into that level alone, whatever
// level the counting machine has chosen for itself.
TEST(LevelRecords, AResultIsCountedAtTheLevelItWasPlayedAt) {
    struct Case {
        const char* Name;
        int Level;
        SideOutcome Outcome;
        std::size_t Counted;  // the level whose tally and records change
        ScoreTally Tally;     // from {4, 5, 6} and a streak of 2, fastest 9000
        LevelRecords Records;
    } const cases[] = {
        {"a win", 2, SideOutcome::Won, 2, {5, 5, 6, 0, 0}, {3, 3, 7000, 0, 0}},
        {"a loss", 1, SideOutcome::Lost, 1, {4, 6, 6, 0, 0}, {0, 2, 9000, 0, 0}},
        {"a draw", 2, SideOutcome::Drawn, 2, {4, 5, 7, 0, 0}, {0, 2, 9000, 0, 0}},
        {"a level out of range counts as the first",
         7,
         SideOutcome::Won,
         0,
         {5, 5, 6, 0, 0},
         {3, 3, 7000, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameSettings settings = InitialSettings();
        settings.Skill = 1;
        settings.Scores.fill({4, 5, 6, 0, 0});
        settings.Records.fill({2, 2, 9000, 0, 0});
        const GameSettings before = settings;
        CountResult(settings, c.Level, c.Outcome, 7000);
        for (std::size_t level = 0; level < LevelCount; ++level) {
            const bool counted = level == c.Counted;
            EXPECT_EQ(settings.Scores[level], counted ? c.Tally : before.Scores[level]) << level;
            EXPECT_EQ(settings.Records[level], counted ? c.Records : before.Records[level])
                << level;
        }
        EXPECT_EQ(settings.Skill, 1);
    }
}

TEST(LevelRecords, EachSideHearsAndCountsItsOwnOutcome) {
    struct Case {
        MatchResult Result;
        int Side;
        SideOutcome Outcome;
        GameSound Sound;
    } const cases[] = {
        {MatchResult::LowerWon, 0, SideOutcome::Won, GameSound::Win},
        {MatchResult::LowerWon, 1, SideOutcome::Lost, GameSound::Lose},
        {MatchResult::UpperWon, 1, SideOutcome::Won, GameSound::Win},
        {MatchResult::UpperWon, 0, SideOutcome::Lost, GameSound::Lose},
        {MatchResult::Draw, 0, SideOutcome::Drawn, GameSound::Draw},
        {MatchResult::Draw, 1, SideOutcome::Drawn, GameSound::Draw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.Result) << " side " << c.Side);
        EXPECT_EQ(OutcomeFor(c.Result, c.Side), c.Outcome);
        EXPECT_EQ(ResultSound(c.Outcome), c.Sound);
    }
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
