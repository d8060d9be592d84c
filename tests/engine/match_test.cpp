/*
 * Checks the rules of a match on a test table: which card fits on which, how a pile is chosen,
 * what a deal sets up, what a play changes and when the board is stuck. Tests of plays and
 * stalemates deal first, then overwrite the dealt position with SetPosition. Queued random draws
 * are used up in order, so the numbers given to Push must follow the order in which the engine
 * asks for them. Expectations read both the match record and the scene, which have to stay in
 * step.
 */
#include "engine/match.h"

#include <gtest/gtest.h>

#include "tests/engine/table_fixture.h"

namespace zoruka {
namespace {

using testing::Club;
using testing::FractionForChoice;
using testing::Heart;
using testing::Spade;
using testing::TestTable;

// Neighbouring ranks fit in both directions and suit plays no part. Joint adds only the pair of
// ace and king, so a 2 on a king still fails with it on.
TEST(Stacking, RanksNextToEachOtherAndTheJoker) {
    struct Case {
        CardCode Card, Top;
        bool Joint, Fits;
    } const cases[] = {
        {Spade(7), Heart(6), false, true},   {Spade(7), Heart(8), false, true},
        {Spade(7), Heart(7), false, false},  {Spade(7), Spade(9), false, false},
        {Spade(12), Club(13), false, true},  {Club(13), Heart(12), false, true},
        {Spade(1), Heart(13), false, false}, {Spade(1), Heart(13), true, true},
        {Heart(13), Spade(1), true, true},   {Heart(13), Spade(1), false, false},
        {Spade(1), Spade(2), false, true},   {Spade(2), Spade(13), true, false},
        {JokerCard, Spade(5), false, true},  {Spade(5), JokerCard, false, true},
        {JokerCard, JokerCard, false, true}, {Spade(1), JokerCard, true, true},
    };
    GameSettings settings = InitialSettings();
    for (const Case& c : cases) {
        settings.Joint = c.Joint ? -1 : 0;
        EXPECT_EQ(CanStack(settings, c.Card, c.Top), c.Fits)
            << c.Card << " on " << c.Top << " joint " << c.Joint;
    }
    settings.Joint = 1;  // a hand-edited 1 is not "on" for ace-king
    EXPECT_FALSE(CanStack(settings, Spade(1), Heart(13)));
}

TEST(PileChoice, AFixedPileNeverFallsBack) {
    TestTable t;
    t.Game.Record.PileTop = {Spade(6), Spade(2)};
    const int before = t.Random.Draws;
    EXPECT_EQ(ChoosePile(t.Game, Heart(7), PileChoice::Right), PileChoice::None);
    EXPECT_EQ(ChoosePile(t.Game, Heart(7), PileChoice::Left), PileChoice::Left);
    EXPECT_EQ(ChoosePile(t.Game, Heart(3), PileChoice::Right), PileChoice::Right);
    EXPECT_EQ(t.Random.Draws, before) << "a fixed pile takes no random draw";

    // Either pile: x >= 0.5 tries the right pile first.
    t.Game.Record.PileTop = {Spade(6), Spade(8)};
    // A 7 fits both the 6 and the 8, so the draw alone decides: 0.49 gives left, and 0.5, the
    // boundary itself, gives right.
    t.Random.Push({0.49, 0.5});
    EXPECT_EQ(ChoosePile(t.Game, Heart(7), PileChoice::Either), PileChoice::Left);
    EXPECT_EQ(ChoosePile(t.Game, Heart(7), PileChoice::Either), PileChoice::Right);
    t.Random.Push({0.9});
    EXPECT_EQ(ChoosePile(t.Game, Heart(5), PileChoice::Either), PileChoice::Left)
        << "falls to the pile that fits";
    EXPECT_EQ(ChoosePile(t.Game, Heart(1), PileChoice::Either), PileChoice::None);
}

TEST(PileChoice, EitherPileIsChosenWithEvenOdds) {
    TestTable t;
    t.Game.Record.PileTop = {Spade(6), Spade(8)};
    int right = 0;
    constexpr int tries = 4000;
    for (int i = 0; i < tries; ++i) {
        right += ChoosePile(t.Game, Heart(7), PileChoice::Either) == PileChoice::Right ? 1 : 0;
    }
    // The standard deviation is the square root of 4000 times 0.25, about 31.6, so a fair choice
    // practically never strays by 200.
    EXPECT_NEAR(right, tries / 2, 200);  // over six standard deviations
}

TEST(Deal, CardByCardFromTheTopOfTheDeck) {
    TestTable t;
    // Side 0 slot 0 gets the first card, side 1 slot 0 the second, and so on.
    const std::vector<CardCode> order = {Spade(1), Heart(2), Spade(3), Heart(4),
                                         Spade(5), Heart(6), Spade(7), Heart(8)};
    t.Deal(order);
    const Match& m = t.Game.Record;
    for (int slot = 0; slot < 4; ++slot) {
        // Sides take cards in turn, so slot 2 gets order[4] on side 0 and order[5] on side 1.
        EXPECT_EQ(m.FieldCard[0][slot], order[2 * slot]);
        EXPECT_EQ(m.FieldCard[1][slot], order[2 * slot + 1]);
        EXPECT_TRUE(t.Scene.IsShown(BaPic(slot)));
        EXPECT_EQ(t.Scene.At(BaPic(slot)).Card, order[2 * slot]);
        EXPECT_EQ(t.Scene.At(BaPic(4 + slot)).Card, order[2 * slot + 1]);
    }
    // With the joker there are 53 cards: 27 for side 0 and 26 for side 1. Four each on the field
    // leave 23 and 22, together the 45 still in the deck.
    EXPECT_EQ(m.HandCount[0], 23);
    EXPECT_EQ(m.HandCount[1], 22);
    EXPECT_EQ(t.Game.Cards.DeckCount(), 45);
    EXPECT_EQ(m.FieldCount, (std::array<int, 2>{4, 4}));
    EXPECT_EQ(m.FlipChoice, (std::array<Flip, 2>{FlipFromHand, FlipFromHand}));
    EXPECT_EQ(m.PileTop, (std::array<CardCode, 2>{0, 0}));
    EXPECT_EQ(m.PileFace, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(m.State, StateCountdown);
    EXPECT_EQ(m.CountdownStep, 3);
    EXPECT_EQ(m.CountdownAt, t.Clock.Now());
    EXPECT_EQ(m.ThinkDue, (std::array<Tick, 2>{0, 0}));
    EXPECT_EQ(m.FoulUntil, (std::array<Tick, 2>{0, 0}));
    EXPECT_EQ(m.Fouled, (std::array<bool, 2>{false, false}));
    EXPECT_EQ(m.Result, MatchResult::None);
    EXPECT_EQ(m.LastAction, 0);
    EXPECT_TRUE(t.Outside.ClockOn);
    // Both hand piles as two backs, the counts showing, the signal with dark lamps.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(t.Scene.IsShown(TePic(i)));
        EXPECT_EQ(t.Scene.At(TePic(i)).Card, NoCard);
    }
    EXPECT_EQ(t.Scene.At(TeTxt(0)).Text, "23");
    EXPECT_EQ(t.Scene.At(TeTxt(1)).Text, "22");
    EXPECT_TRUE(t.Scene.IsShown(TeTxt(1)));
    EXPECT_TRUE(t.Scene.IsShown(SigBackPic));
    for (int lamp = 0; lamp < 3; ++lamp) {
        EXPECT_EQ(t.Scene.At(SigColor(lamp)).Fill, LampOff);
        EXPECT_TRUE(t.Scene.IsShown(SigColor(lamp)));
    }
}

TEST(Deal, WithoutTheJokerBothHandsHoldTwentyTwo) {
    TestTable t;
    t.Settings.Joker = 1;  // only exactly -1 puts the joker in
    t.Deal({});
    EXPECT_EQ(t.Game.Record.HandCount, (std::array<int, 2>{22, 22}));
    EXPECT_EQ(t.Game.Cards.DeckCount(), 44);
    // Positions start at 1, and dealt cards stay readable beyond DeckCount(). Going up to 52
    // instead of 44 therefore covers the eight field cards too.
    for (int i = 1; i <= 52; ++i) {
        EXPECT_NE(t.Game.Cards.At(i), JokerCard);
    }
}

TEST(Deal, CountsStayHiddenWhenCountIsOff) {
    TestTable t;
    t.Settings.Count = 0;
    t.Deal({});
    EXPECT_FALSE(t.Scene.IsShown(TeTxt(0)));
    EXPECT_FALSE(t.Scene.IsShown(TeTxt(1)));
}

TEST(Deal, StartingAgainDiscardsTheRunningMatch) {
    TestTable t;
    t.DealAndPlay();
    // Leaves traces of a running match in the record and on the board, so that a forgotten reset
    // shows up below as a stale value.
    t.Game.Record.FoulUntil[1] = t.Clock.Now() + 500;
    t.Game.Record.ThinkDue = {1, 2};
    t.Game.Record.RefillDue[0][2] = 99;
    t.Game.Record.LastAction = 77;
    ShowFoulMark(t.Game, 1);
    t.Game.Record.Result = MatchResult::Draw;
    StartGame(t.Game);
    const Match& m = t.Game.Record;
    EXPECT_EQ(m.State, StateCountdown);
    EXPECT_EQ(m.ThinkDue, (std::array<Tick, 2>{0, 0}));
    EXPECT_EQ(m.FoulUntil, (std::array<Tick, 2>{0, 0}));
    EXPECT_EQ(m.Fouled, (std::array<bool, 2>{false, false}));
    EXPECT_EQ(m.Result, MatchResult::None);
    EXPECT_EQ(m.RefillDue[0][2], 0);
    EXPECT_EQ(m.LastAction, 0);
    EXPECT_EQ(m.HandCount[0] + m.HandCount[1], t.Game.Cards.DeckCount());
    EXPECT_FALSE(t.Scene.IsShown(FoulPic(1)));
    // Each pile has four images, 0 to 3 and 4 to 7; a fresh deal shows none of them.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(t.Scene.IsShown(DaiPic(i)));
    }
}

TEST(Play, PutsTheCardOnAPileAndSchedulesTheRefill) {
    TestTable t;
    t.Settings.Times[0].Open = 1000;
    t.Settings.Times[0].Paso = 2000;
    t.Deal({});
    t.SetPosition({{{Spade(7), Spade(9), 0, 0}, {Heart(1), 0, 0, 0}}}, {Spade(6), Spade(12)},
                  {10, 10});
    // Pile draw, refill delay draw, opponent's think time draw.
    t.Random.Push({0.2, 0.0, 0.999});
    ASSERT_TRUE(TryPlay(t.Game, 0, 0, PileChoice::Either));
    const Match& m = t.Game.Record;
    EXPECT_EQ(m.PileTop[0], Spade(7));
    EXPECT_EQ(m.PileFace[0], 1);
    EXPECT_TRUE(t.Scene.IsShown(DaiPic(0)));
    EXPECT_EQ(t.Scene.At(DaiPic(0)).Card, Spade(7));
    EXPECT_EQ(m.FieldCard[0][0], NoCard);
    EXPECT_FALSE(t.Scene.IsShown(BaPic(0)));
    EXPECT_EQ(m.FieldCount[0], 1);
    // Both delays come out as half the setting plus the draw times the setting: 500 + 0.0 * 1000 =
    // 500 for the refill, and 1000 + 0.999 * 2000 = 2998 for the opponent's thinking.
    EXPECT_EQ(m.RefillDue[0][0], t.Clock.Now() + 500);
    EXPECT_EQ(m.ThinkDue[1], t.Clock.Now() + 2998);
    EXPECT_EQ(m.ThinkDue[0], 0) << "only the opponent's think time restarts";
    EXPECT_EQ(m.LastAction, 0) << "callers stamp activity";
}

TEST(Play, AFailedPlayChangesNothing) {
    TestTable t;
    t.Deal({});
    t.SetPosition({{{Spade(7), 0, 0, 0}, {0, 0, 0, 0}}}, {Spade(2), Spade(12)}, {10, 10});
    // Comparing whole records catches a change to any field. Random draws are counted outside the
    // record, so a failed try may still use one.
    const Match before = t.Game.Record;
    EXPECT_FALSE(TryPlay(t.Game, 0, 0, PileChoice::Either));
    EXPECT_FALSE(TryPlay(t.Game, 0, 1, PileChoice::Either)) << "empty slot";
    EXPECT_FALSE(TryPlay(t.Game, 1, 0, PileChoice::Left));
    EXPECT_EQ(t.Game.Record, before);
}

TEST(Play, TheFifthCardOnAPileReusesTheFirstImageInFront) {
    TestTable t;
    t.Deal({});
    const int firstZ = t.Scene.At(DaiPic(4)).Z;
    // Pile 1 owns images 4 to 7. PileFace runs 1, 2, 3, 4 and back to 1, so the fifth card lands
    // on image 4 again.
    for (int i = 0; i < 5; ++i) {
        PutOnPile(t.Game, 1, Spade(1 + i));
    }
    EXPECT_EQ(t.Game.Record.PileFace[1], 1);
    EXPECT_EQ(t.Scene.At(DaiPic(4)).Card, Spade(5));
    // The reused image has to rise above the other three, or the new top card would lie behind
    // older ones.
    EXPECT_GT(t.Scene.At(DaiPic(4)).Z, firstZ);
    for (int i = 5; i < 8; ++i) {
        EXPECT_LT(t.Scene.At(DaiPic(i)).Z, t.Scene.At(DaiPic(4)).Z);
    }
    EXPECT_EQ(t.Scene.ControlAt(420, 200), DaiPic(4));
}

TEST(Stalemate, NoCardFitsAndNoRefillIsComing) {
    TestTable t;
    t.Deal({});
    // Lower side has an empty slot but hand cards: a refill will come.
    t.SetPosition({{{Spade(5), Spade(5), Heart(5), 0}, {Spade(9), Heart(9), Club(9), Club(5)}}},
                  {Spade(1), Spade(12)}, {3, 3});
    EXPECT_FALSE(IsStalemate(t.Game));
    // Without hand cards the empty slot cannot be refilled, and no 5 or 9 goes on an ace or a
    // queen, so the board is stuck.
    t.Game.Record.HandCount[0] = 0;
    t.Game.Cards.DrawCard();
    EXPECT_TRUE(IsStalemate(t.Game));
    // The scan stops at the first card that fits, taking one draw per card tried.
    t.Game.Record.FieldCard[0][1] = Spade(2);
    const int before = t.Random.Draws;
    EXPECT_FALSE(IsStalemate(t.Game));
    // Slot 0's 5 costs the first draw; slot 1's 2 costs the second, fits on the ace and ends the
    // scan.
    EXPECT_EQ(t.Random.Draws - before, 2);
}

}  // namespace
}  // namespace zoruka
