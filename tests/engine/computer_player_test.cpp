/*
 * Drives ComputerMoves by hand on a table where both sides are computers, passing it the time
 * instead of waiting for it. Each test lays out a field and two piles, sets when each side falls
 * due, makes one or more passes and reads the match record back. A due time far ahead keeps a side
 * out of the pass, so that the other can be watched alone.
 */
#include "engine/computer_player.h"

#include <gtest/gtest.h>

#include "tests/engine/table_fixture.h"

namespace zoruka {
namespace {

using testing::FractionForChoice;
using testing::Heart;
using testing::Spade;
using testing::TestTable;

struct Computer : TestTable {
    Computer() { Settings.Device = {DevicePaso, DevicePaso}; }
    // The deal comes first because it brings the match into play; the position then replaces the
    // dealt cards. Ten cards stay in each hand, so a side that clears its field has not yet won.
    void Prepare(std::array<std::array<CardCode, 4>, 2> field, std::array<CardCode, 2> piles) {
        DealAndPlay();
        SetPosition(field, piles, {10, 10});
    }
};

TEST(Computer, WaitsStrictlyForItsThinkTime) {
    Computer t;
    t.Prepare({{{Spade(5), 0, 0, 0}, {0, 0, 0, 0}}}, {Spade(4), Spade(4)});
    const Tick now = t.Clock.Now();
    // Due exactly at now is still too early: the pass at now plays nothing, and the one a tick
    // later puts the 5 on a 4.
    t.Game.Record.ThinkDue = {now, now + 1000};
    ComputerMoves(t.Game, now);
    EXPECT_EQ(t.Game.Record.FieldCard[0][0], Spade(5));
    ComputerMoves(t.Game, now + 1);
    EXPECT_EQ(t.Game.Record.FieldCard[0][0], NoCard);
    EXPECT_EQ(t.Game.Record.LastAction, now + 1);
    EXPECT_GT(t.Game.Record.ThinkDue[0], now + 1);
}

TEST(Computer, PlaysOneCardPerPassAndPushesTheOpponentBack) {
    Computer t;
    t.Settings.Times[0].Paso = 0;  // even with no thinking at all
    t.Prepare({{{Spade(5), Spade(5), 0, 0}, {Heart(3), Heart(5), 0, 0}}}, {Spade(4), Spade(4)});
    const Tick now = t.Clock.Now();
    // Both sides are due, yet side 0's play at now + 1 moves side 1's due time to that same tick,
    // which is not strictly past. The next pass again lets one card fall, taking the field from 3
    // cards to 2.
    t.Game.Record.ThinkDue = {0, 0};
    t.Clock.Set(now + 1);
    ComputerMoves(t.Game, now + 1);
    const Match& m = t.Game.Record;
    EXPECT_EQ(m.FieldCount[0], 1) << "one card for side 0";
    EXPECT_EQ(m.FieldCount[1], 2) << "side 1's think time was just restarted to now";
    t.Clock.Set(now + 2);
    ComputerMoves(t.Game, now + 2);
    EXPECT_EQ(m.FieldCount[0] + m.FieldCount[1], 2);
}

TEST(Computer, TriesSlotsFromARandomStart) {
    Computer t;
    t.Prepare({{{Spade(5), 0, Heart(5), Spade(9)}, {0, 0, 0, 0}}}, {Spade(4), Spade(4)});
    t.Game.Record.ThinkDue = {0, t.Clock.Now() + 100000};
    t.Random.Push(FractionForChoice(3, 4));  // slot 3 fits nowhere, slot 0 is next
    ComputerMoves(t.Game, t.Clock.Now());
    EXPECT_EQ(t.Game.Record.FieldCard[0][0], NoCard);
    // This 5 would fit the other pile's 4, but the pass stops after one card.
    EXPECT_EQ(t.Game.Record.FieldCard[0][2], Heart(5));
}

TEST(Computer, EachSlotIsTriedFirstAboutEquallyOften) {
    Computer t;
    t.Prepare({{{Spade(5), Spade(5), Spade(5), Spade(5)}, {0, 0, 0, 0}}}, {Spade(4), Spade(4)});
    std::array<int, 4> played{};
    constexpr int passes = 2000;
    for (int i = 0; i < passes; ++i) {
        Match& m = t.Game.Record;
        // A pass uses up a card, covers a pile and moves the due time, so all are put back to give
        // the next pass the same choice of four.
        m.FieldCard[0] = {Spade(5), Spade(5), Spade(5), Spade(5)};
        m.FieldCount[0] = 4;
        m.PileTop = {Spade(4), Spade(4)};
        m.ThinkDue = {0, t.Clock.Now() + 100000};
        ComputerMoves(t.Game, t.Clock.Now());
        for (int slot = 0; slot < 4; ++slot) {
            played[slot] += m.FieldCard[0][slot] == NoCard ? 1 : 0;
        }
    }
    for (int slot = 0; slot < 4; ++slot) {
        // 500 expected, with a standard deviation near 19, so the bound lies about six deviations
        // out.
        EXPECT_NEAR(played[slot], passes / 4, 120) << slot;
    }
}

TEST(Computer, AWinningPlayEndsThePassAtOnce) {
    Computer t;
    t.Prepare({{{Spade(5), 0, 0, 0}, {Heart(5), 0, 0, 0}}}, {Spade(4), Spade(4)});
    Match& m = t.Game.Record;
    // With the hands empty, the single 5 on the field is side 0's last card, and playing it wins.
    m.HandCount = {0, 0};
    m.ThinkDue = {0, 0};
    const Tick thinkBefore = m.ThinkDue[0];
    ComputerMoves(t.Game, t.Clock.Now());
    EXPECT_EQ(m.State, StateIdle);
    EXPECT_EQ(m.FieldCard[1][0], Heart(5)) << "the second side does not move after the result";
    EXPECT_EQ(m.ThinkDue[0], thinkBefore);
    EXPECT_TRUE(t.Scene.IsShown(MsgWinPic));
}

TEST(Computer, WithNothingToPlayStaysDue) {
    Computer t;
    t.Prepare({{{Spade(9), 0, 0, 0}, {0, 0, 0, 0}}}, {Spade(4), Spade(4)});
    t.Game.Record.ThinkDue = {5, t.Clock.Now() + 100000};
    const int draws = t.Random.Draws;
    ComputerMoves(t.Game, t.Clock.Now());
    // The unchanged due time lets the side try again on the very next pass.
    EXPECT_EQ(t.Game.Record.ThinkDue[0], 5);
    EXPECT_EQ(t.Random.Draws - draws, 2) << "start slot and the one card's pile order";
}

}  // namespace
}  // namespace zoruka
