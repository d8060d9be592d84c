#include "engine/stalemate.h"

#include <gtest/gtest.h>

#include "tests/engine/table_fixture.h"

namespace zoruka {
namespace {

using testing::Heart;
using testing::Spade;
using testing::TestTable;

// A locked board: every field card is a 5 or a 9, both piles show a queen.
constexpr std::array<CardCode, 4> Stuck = {Spade(5), Heart(5), Spade(9), Heart(9)};
constexpr std::array<CardCode, 2> Queens = {Spade(12), Heart(12)};

struct Stalemate : TestTable {
    void Lock(std::array<std::array<CardCode, 4>, 2> field, std::array<int, 2> hands) {
        DealAndPlay();
        SetPosition(field, Queens, hands);
        table.match.LastAction = clock.Now();
    }
};

TEST(Watcher, ActsOnceAfterTheIdleTime) {
    Stalemate t;
    t.settings.Device = {DevicePaso, DevicePaso};
    t.Lock({Stuck, Stuck}, {5, 5});
    const Tick locked = t.clock.Now();
    WatchStalemate(t.table, locked + 2999);
    EXPECT_EQ(t.table.match.State, StatePlaying);
    WatchStalemate(t.table, locked + 3000);
    EXPECT_EQ(t.table.match.State, StateCountdown) << "no human to ask";
    EXPECT_TRUE(t.table.match.StalemateSeen);
    for (int c : {GoTePic(0), GoTePic(1), GoBaPic(0), GoBaPic(1)}) {
        EXPECT_FALSE(t.scene.IsShown(c));
    }
    t.table.match.State = StatePlaying;
    WatchStalemate(t.table, locked + 9000);
    EXPECT_EQ(t.table.match.State, StatePlaying) << "a stalemate is acted on once";
}

TEST(Watcher, ShowsEachHumanWhereToAct) {
    struct Case {
        const char* name;
        std::array<std::int32_t, 2> devices;
        std::array<int, 2> hands;
        std::int32_t whole;
        bool handMark0, fieldMark0, handMark1, fieldMark1, countdown;
    } const cases[] = {
        {"one human with hand cards",
         {DeviceKeybd, DevicePaso},
         {5, 5},
         -1,
         true,
         false,
         false,
         false,
         false},
        {"one human without, Whole on",
         {DevicePaso, DeviceMouse},
         {5, 0},
         -1,
         false,
         false,
         false,
         true,
         false},
        {"one human without, Whole off",
         {DeviceMouse, DevicePaso},
         {0, 5},
         0,
         false,
         false,
         false,
         false,
         true},
        {"two humans, one without, Whole on",
         {DeviceMouse, DeviceKeybd},
         {0, 5},
         -1,
         false,
         true,
         true,
         false,
         false},
        {"two humans, one without, Whole off",
         {DeviceMouse, DeviceKeybd},
         {0, 5},
         0,
         false,
         false,
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stalemate t;
        t.settings.Device = c.devices;
        t.settings.Whole = c.whole;
        std::array<CardCode, 4> three = Stuck;
        three[3] = NoCard;
        t.Lock({c.hands[0] > 0 ? Stuck : three, c.hands[1] > 0 ? Stuck : three}, c.hands);
        WatchStalemate(t.table, t.clock.Now() + 3000);
        EXPECT_EQ(t.scene.IsShown(GoTePic(0)), c.handMark0);
        EXPECT_EQ(t.scene.IsShown(GoBaPic(0)), c.fieldMark0);
        EXPECT_EQ(t.scene.IsShown(GoTePic(1)), c.handMark1);
        EXPECT_EQ(t.scene.IsShown(GoBaPic(1)), c.fieldMark1);
        EXPECT_EQ(t.table.match.State == StateCountdown, c.countdown);
    }
}

TEST(Watcher, FieldMarkGoesOneColumnOutsideTheOutermostCard) {
    Stalemate t;
    t.settings.Device = {DeviceMouse, DeviceMouse};
    t.Lock({{{Spade(5), 0, Spade(9), 0}, {0, Spade(5), 0, Heart(9)}}}, {0, 0});
    ShowFieldMark(t.table, 0);
    ShowFieldMark(t.table, 1);
    EXPECT_EQ(t.scene.BoundsOnBoard(GoBaPic(0)), (Rect{408, 312, 71, 95}));
    EXPECT_EQ(t.scene.BoundsOnBoard(GoBaPic(1)), (Rect{144, 24, 71, 95}));
    t.scene.SetVisible(GoBaPic(0), false);
    t.table.match.FlipChoice[0] = 2;
    ShowFieldMark(t.table, 0);
    EXPECT_FALSE(t.scene.IsShown(GoBaPic(0))) << "a side that has declared gets no mark";
}

TEST(Declare, TestsRunInTheirOrder) {
    struct Case {
        const char* name;
        std::int32_t device;
        int choice;
        int hand;
        std::int32_t whole;
        bool stalemate;
        int declaredBefore;
        bool accepted;
        int choiceAfter;
    } const cases[] = {
        {"computer side", DevicePaso, FlipFromHand, 5, -1, true, FlipNone, false, FlipNone},
        {"hand at a stalemate", DeviceKeybd, FlipFromHand, 5, -1, true, FlipNone, true,
         FlipFromHand},
        {"hand, no stalemate", DeviceMouse, FlipFromHand, 5, -1, false, FlipNone, false, FlipNone},
        {"already declared, no stalemate", DeviceMouse, FlipFromHand, 5, -1, false, FlipFromHand,
         true, FlipFromHand},
        {"slot with hand cards", DeviceMouse, 0, 5, -1, true, FlipNone, false, FlipNone},
        {"slot, Whole off", DeviceMouse, 0, 0, 0, true, FlipNone, false, FlipNone},
        {"slot, Whole as 1", DeviceMouse, 0, 0, 1, true, FlipNone, false, FlipNone},
        {"empty slot", DeviceMouse, 3, 0, -1, true, FlipNone, false, FlipNone},
        {"slot under Whole", DeviceMouse, 1, 0, -1, true, FlipNone, true, 1},
        {"second slot keeps the first", DeviceMouse, 2, 0, -1, true, 1, true, 1},
        {"device 3 is a person", 3, FlipFromHand, 5, -1, true, FlipNone, true, FlipFromHand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stalemate t;
        t.settings.Device = {c.device, DeviceMouse};
        t.settings.Whole = c.whole;
        std::array<CardCode, 4> lower = Stuck;
        if (c.hand == 0) {
            lower[3] = NoCard;
        }
        t.Lock({lower, Stuck}, {c.hand, 5});
        if (!c.stalemate) {
            t.table.match.FieldCard[1][0] = Spade(11);
        }
        t.table.match.FlipChoice[0] = c.declaredBefore;
        EXPECT_EQ(Declare(t.table, 0, c.choice), c.accepted);
        EXPECT_EQ(t.table.match.FlipChoice[0], c.choiceAfter);
    }
}

TEST(Declare, TheLastNeededDeclarationStartsTheCountdown) {
    {
        SCOPED_TRACE("Whole off: only humans with hand cards are needed");
        Stalemate t;
        t.settings.Device = {DeviceMouse, DeviceKeybd};
        t.settings.Whole = 0;
        std::array<CardCode, 4> three = Stuck;
        three[0] = NoCard;
        t.Lock({three, Stuck}, {0, 5});
        t.scene.SetVisible(GoTePic(1), true);
        EXPECT_TRUE(Declare(t.table, 1, FlipFromHand));
        EXPECT_EQ(t.table.match.State, StateCountdown);
        EXPECT_FALSE(t.scene.IsShown(GoTePic(1)));
    }
    {
        SCOPED_TRACE("Whole on: a slot declaration gives the opponent its hand flip");
        Stalemate t;
        t.settings.Device = {DeviceMouse, DeviceKeybd};
        std::array<CardCode, 4> three = Stuck;
        three[0] = NoCard;
        t.Lock({three, Stuck}, {0, 5});
        t.scene.SetVisible(GoBaPic(0), true);
        t.scene.SetVisible(GoTePic(1), true);
        EXPECT_TRUE(Declare(t.table, 0, 2));
        EXPECT_EQ(t.table.match.FlipChoice, (std::array<int, 2>{2, FlipFromHand}));
        EXPECT_EQ(t.table.match.State, StateCountdown);
        EXPECT_FALSE(t.scene.IsShown(GoBaPic(0)));
    }
    {
        SCOPED_TRACE("two humans with hands: both must declare");
        Stalemate t;
        t.settings.Device = {DeviceMouse, DeviceKeybd};
        t.Lock({Stuck, Stuck}, {5, 5});
        EXPECT_TRUE(Declare(t.table, 0, FlipFromHand));
        EXPECT_EQ(t.table.match.State, StatePlaying);
        EXPECT_TRUE(Declare(t.table, 1, FlipFromHand));
        EXPECT_EQ(t.table.match.State, StateCountdown);
    }
}

TEST(GameEnd, ByEmptySidesAndAtStalemates) {
    struct Case {
        const char* name;
        std::int32_t whole;
        std::array<int, 2> fieldCounts, hands;
        bool stalemate;
        MatchResult result;  // None: the match goes on
    } const cases[] = {
        {"lower side out of cards", -1, {0, 2}, {0, 4}, false, MatchResult::LowerWon},
        {"upper side out of cards", 0, {3, 0}, {2, 0}, true, MatchResult::UpperWon},
        {"both out: the lower side first", -1, {0, 0}, {0, 0}, true, MatchResult::LowerWon},
        {"no stalemate", -1, {1, 3}, {0, 0}, false, MatchResult::None},
        {"Whole: 1 and 3", -1, {1, 3}, {0, 0}, true, MatchResult::LowerWon},
        {"Whole: 3 and 1", 1, {3, 1}, {0, 0}, true, MatchResult::UpperWon},
        {"Whole: 1 and 1", -1, {1, 1}, {0, 0}, true, MatchResult::Draw},
        {"Whole: 2 and 3", -1, {2, 3}, {0, 0}, true, MatchResult::None},
        {"Whole: 1 and 4 with hand cards", -1, {1, 4}, {0, 3}, true, MatchResult::LowerWon},
        {"no Whole: 2 and 3", 0, {2, 3}, {0, 0}, true, MatchResult::LowerWon},
        {"no Whole: 3 and 2", 0, {3, 2}, {0, 0}, true, MatchResult::UpperWon},
        {"no Whole: 3 and 3", 0, {3, 3}, {0, 0}, true, MatchResult::Draw},
        {"no Whole: a hand card left", 0, {2, 4}, {0, 1}, true, MatchResult::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stalemate t;
        t.settings.Device = {DeviceMouse, DevicePaso};
        t.settings.Whole = c.whole;
        std::array<std::array<CardCode, 4>, 2> field{};
        for (int side = 0; side < 2; ++side) {
            for (int slot = 0; slot < c.fieldCounts[side]; ++slot) {
                field[side][slot] = Stuck[slot];
            }
        }
        if (!c.stalemate) {
            field[1][0] = Spade(11);
            field[1][1] = Spade(11);
        }
        t.Lock(field, c.hands);
        const bool ended = CheckGameEnd(t.table);
        EXPECT_EQ(ended, c.result != MatchResult::None);
        EXPECT_EQ(t.table.match.State, ended ? StateIdle : StatePlaying);
        EXPECT_EQ(t.table.match.Result, c.result);
        if (c.result == MatchResult::Draw) {
            EXPECT_TRUE(t.scene.IsShown(MsgDrawPic));
        } else if (c.result == MatchResult::LowerWon) {
            EXPECT_TRUE(t.scene.IsShown(MsgWinPic));
        } else if (c.result == MatchResult::UpperWon) {
            EXPECT_TRUE(t.scene.IsShown(MsgLosePic));
        }
    }
}

TEST(Finish, FollowsTheResultTableRowByRow) {
    constexpr int kNone = -1;
    struct Case {
        std::array<std::int32_t, 2> devices;
        MatchResult result;
        int winAt, loseAt, drawAt;  // side whose foul mark the picture is centred on
        std::vector<GameSound> sounds;
        std::array<int, 3> tally;  // win, lose, draw
    } const cases[] = {
        {{DevicePaso, DevicePaso}, MatchResult::LowerWon, 0, 1, kNone, {}, {0, 0, 0}},
        {{DevicePaso, DevicePaso}, MatchResult::UpperWon, 1, 0, kNone, {}, {0, 0, 0}},
        {{DevicePaso, DevicePaso}, MatchResult::Draw, kNone, kNone, 0, {}, {0, 0, 0}},
        {{DeviceMouse, DevicePaso},
         MatchResult::LowerWon,
         0,
         kNone,
         kNone,
         {GameSound::Win},
         {1, 0, 0}},
        {{DeviceMouse, DevicePaso},
         MatchResult::UpperWon,
         kNone,
         0,
         kNone,
         {GameSound::Lose},
         {0, 1, 0}},
        {{DeviceMouse, DevicePaso},
         MatchResult::Draw,
         kNone,
         kNone,
         0,
         {GameSound::Draw},
         {0, 0, 1}},
        {{DevicePaso, DeviceKeybd},
         MatchResult::LowerWon,
         kNone,
         1,
         kNone,
         {GameSound::Lose},
         {0, 1, 0}},
        {{DevicePaso, DeviceKeybd},
         MatchResult::UpperWon,
         1,
         kNone,
         kNone,
         {GameSound::Win},
         {1, 0, 0}},
        {{DevicePaso, DeviceKeybd},
         MatchResult::Draw,
         kNone,
         kNone,
         0,
         {GameSound::Draw},
         {0, 0, 1}},
        {{DeviceKeybd, DeviceMouse},
         MatchResult::LowerWon,
         0,
         1,
         kNone,
         {GameSound::Win},
         {1, 0, 0}},
        {{DeviceKeybd, DeviceMouse},
         MatchResult::UpperWon,
         1,
         0,
         kNone,
         {GameSound::Lose},
         {0, 1, 0}},
        {{DeviceKeybd, DeviceMouse},
         MatchResult::Draw,
         kNone,
         kNone,
         0,
         {GameSound::Draw},
         {0, 0, 1}},
    };
    const Rect resultPlace[2] = {{276, 256, 72, 32}, {276, 144, 72, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "devices " << c.devices[0] << "," << c.devices[1]
                                          << " result " << static_cast<int>(c.result));
        TestTable t;
        t.settings.Device = c.devices;
        t.settings.Skill = 2;
        t.settings.Scores[2] = {10, 20, 30, 0, 0};
        t.DealAndPlay();
        t.outside.sounds.clear();
        ShowFoulMark(t.table, 0);
        ShowFoulMark(t.table, 1);
        FinishGame(t.table, c.result);
        const std::pair<int, int> pictures[] = {
            {MsgWinPic, c.winAt}, {MsgLosePic, c.loseAt}, {MsgDrawPic, c.drawAt}};
        for (auto [picture, side] : pictures) {
            EXPECT_EQ(t.scene.IsShown(picture), side != kNone) << picture;
            if (side != kNone) {
                EXPECT_EQ(t.scene.BoundsOnBoard(picture), resultPlace[side]) << picture;
            }
        }
        EXPECT_EQ(t.outside.sounds, c.sounds);
        EXPECT_EQ(t.settings.Scores[2].Win, 10 + c.tally[0]);
        EXPECT_EQ(t.settings.Scores[2].Lose, 20 + c.tally[1]);
        EXPECT_EQ(t.settings.Scores[2].Draw, 30 + c.tally[2]);
        EXPECT_EQ(t.settings.Scores[0].Win, 0);
        EXPECT_EQ(t.outside.scoreSaves, 1) << "saved every time";
        EXPECT_EQ(t.table.match.State, StateIdle);
        EXPECT_EQ(t.table.match.Result, c.result);
        EXPECT_EQ(t.table.match.Fouled, (std::array<bool, 2>{false, false}));
        EXPECT_FALSE(t.scene.IsShown(FoulPic(0)));
        EXPECT_FALSE(t.scene.IsShown(FoulPic(1)));
        EXPECT_TRUE(t.scene.IsShown(CmdStart));
        EXPECT_EQ(t.scene.BoundsOnBoard(CmdStart).top, 204);
        EXPECT_TRUE(t.scene.StartIsDefault());
        EXPECT_TRUE(t.outside.clockOn) << "the clock runs on; idle ticks do nothing";
    }
}

TEST(Finish, ATallyAtTheTopOfItsRangeStaysThere) {
    TestTable t;
    t.settings.Scores[0].Win = std::numeric_limits<std::int32_t>::max();
    t.DealAndPlay();
    FinishGame(t.table, MatchResult::LowerWon);
    EXPECT_EQ(t.settings.Scores[0].Win, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace zoruka
