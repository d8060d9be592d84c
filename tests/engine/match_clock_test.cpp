#include "engine/match_clock.h"

#include <gtest/gtest.h>

#include "tests/engine/table_fixture.h"

namespace zoruka {
namespace {

using testing::Club;
using testing::FractionForChoice;
using testing::Heart;
using testing::Spade;
using testing::TestTable;

TEST(Countdown, LampsChangeEvery760MillisecondsThenTheFlip) {
    TestTable t;
    t.Deal({});
    const Tick start = t.clock.Now();
    const Rgb off = LampOff;
    struct Step {
        Tick at;
        Rgb left, middle, right;
        MatchState state;
    } const steps[] = {
        {759, off, off, off, StateCountdown},        {760, LampGreen, off, off, StateCountdown},
        {1519, LampGreen, off, off, StateCountdown}, {1520, off, LampYellow, off, StateCountdown},
        {2280, off, off, LampRed, StateCountdown},   {3039, off, off, LampRed, StateCountdown},
        {3040, off, off, LampRed, StatePlaying},
    };
    for (const Step& s : steps) {
        t.clock.Set(start + s.at);
        MasterClockTick(t.table);
        EXPECT_EQ(t.scene.At(SigColor(2)).fill, s.left) << s.at;
        EXPECT_EQ(t.scene.At(SigColor(1)).fill, s.middle) << s.at;
        EXPECT_EQ(t.scene.At(SigColor(0)).fill, s.right) << s.at;
        EXPECT_EQ(t.table.match.State, s.state) << s.at;
    }
    EXPECT_FALSE(t.scene.IsShown(SigBackPic));
    EXPECT_EQ(t.outside.sounds, std::vector<GameSound>{GameSound::Countdown});
}

TEST(Countdown, IsSilentBetweenTwoComputerSides) {
    TestTable t;
    t.settings.Device = {DevicePaso, DevicePaso};
    t.DealAndPlay();
    EXPECT_TRUE(t.outside.sounds.empty());
    TestTable upperHuman;
    upperHuman.settings.Device = {DevicePaso, 3};  // any non-zero device is a person
    upperHuman.DealAndPlay();
    EXPECT_EQ(upperHuman.outside.sounds.size(), 1u);
}

TEST(Countdown, StartingOneCancelsFoulsAndHidesGoMarks) {
    TestTable t;
    t.DealAndPlay();
    t.table.match.FoulUntil = {t.clock.Now() + 900, t.clock.Now() + 900};
    for (int c : {FoulPic(0), FoulPic(1), GoTePic(0), GoTePic(1), GoBaPic(0), GoBaPic(1)}) {
        t.scene.SetVisible(c, true);
    }
    t.clock.Advance(7);
    StartCountdown(t.table);
    EXPECT_EQ(t.table.match.FoulUntil, (std::array<Tick, 2>{0, 0}));
    for (int c : {FoulPic(0), FoulPic(1), GoTePic(0), GoTePic(1), GoBaPic(0), GoBaPic(1)}) {
        EXPECT_FALSE(t.scene.IsShown(c)) << c;
    }
    EXPECT_EQ(t.table.match.CountdownAt, t.clock.Now()) << "read on the spot";
    EXPECT_EQ(t.table.match.CountdownStep, 3);
}

TEST(Flip, TheFirstFlipTurnsAHandCardForEachSide) {
    TestTable t;
    // Eight field cards, then the hand cards: side 0 turns the ninth card, side 1 the tenth.
    t.Deal({Spade(1), Spade(2), Spade(3), Spade(4), Spade(5), Spade(6), Spade(7), Spade(8),
            Heart(9), Heart(10)});
    t.RunCountdown();
    const Match& m = t.table.match;
    EXPECT_EQ(m.PileTop[1], Heart(9)) << "the lower side turns onto the right pile";
    EXPECT_EQ(m.PileTop[0], Heart(10));
    EXPECT_EQ(m.HandCount, (std::array<int, 2>{22, 21}));
    EXPECT_EQ(t.scene.At(TeTxt(0)).text, "22");
    EXPECT_EQ(m.FlipChoice, (std::array<int, 2>{FlipNone, FlipNone}));
    EXPECT_FALSE(m.StalemateSeen);
    EXPECT_EQ(m.LastAction, t.clock.Now());
    EXPECT_GT(m.ThinkDue[0], t.clock.Now());
    EXPECT_GT(m.ThinkDue[1], t.clock.Now());
}

struct FlipCase {
    const char* name;
    int choice;
    int hand;
    std::int32_t whole;
    CardCode expectedTop;  // on the pile the lower side turns onto
    int fieldCountAfter;
};

// The lower side's field is A, 5, 9, K in slots 0..3 over a hand whose top is the 6 of clubs.
TEST(Flip, WhatASideTurnsByItsChoice) {
    const FlipCase cases[] = {
        {"no choice with hand cards", FlipNone, 3, -1, Club(6), 4},
        {"no choice, no hand, Whole on: random slot 2", FlipNone, 0, -1, Spade(9), 3},
        {"no choice, no hand, Whole as 1 counts on", FlipNone, 0, 1, Spade(9), 3},
        {"no choice, no hand, Whole off: nothing", FlipNone, 0, 0, Heart(2), 4},
        {"from hand", FlipFromHand, 3, 0, Club(6), 4},
        {"declared slot that fits nowhere", 3, 0, -1, Spade(13), 3},
    };
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestTable t;
        t.settings.Whole = c.whole;
        t.Deal({});
        t.SetPosition({{{Spade(1), Spade(5), Spade(9), Spade(13)}, {0, 0, 0, 0}}},
                      {Heart(7), Heart(2)}, {c.hand, 0});
        if (c.hand > 0) {
            // Put the 6 of clubs on top of the deck the hand draws from.
            t.random.Push(testing::FractionForCard(Club(6)));
            t.table.deck.BuildDeck(0x3ffff & ~(ExcludeRank(6) | ExcludeSuit(3)), t.random);
            t.table.match.HandCount[0] = 1;
        }
        t.table.match.FlipChoice = {c.choice, FlipNone};
        t.table.match.State = StatePlaying;
        t.random.Push(FractionForChoice(2, 4));  // start slot of a random field flip
        FlipToPiles(t.table);
        EXPECT_EQ(t.table.match.PileTop[1], c.expectedTop);
        EXPECT_EQ(t.table.match.FieldCount[0], c.fieldCountAfter);
    }
}

TEST(Flip, RandomFieldFlipCountsOnCyclicallyToAnOccupiedSlot) {
    TestTable t;
    t.Deal({});
    t.SetPosition({{{Spade(1), 0, 0, Spade(13)}, {Heart(4), Heart(4), 0, 0}}}, {Heart(7), Heart(2)},
                  {0, 0});
    t.table.match.FlipChoice = {FlipNone, FlipNone};
    // Side 0's start slot, its emptied slot's refill delay, side 1's start slot.
    t.random.Push({FractionForChoice(1, 4), 0.5, FractionForChoice(2, 4)});
    FlipToPiles(t.table);
    EXPECT_EQ(t.table.match.PileTop[1], Spade(13)) << "slots 1, 2 empty: slot 3";
    EXPECT_EQ(t.table.match.PileTop[0], Heart(4)) << "slots 2, 3 empty: wraps to slot 0";
    EXPECT_EQ(t.table.match.FieldCard[1][0], NoCard);
    EXPECT_FALSE(t.scene.IsShown(BaPic(4)));
}

TEST(Flip, AFlipThatEndsTheMatchStillResetsTheRound) {
    TestTable t;
    t.settings.Device = {DevicePaso, DevicePaso};
    t.Deal({});
    // Under Whole, the lower side with two field cards and no hand turns one: one left at
    // a stalemate wins.
    t.SetPosition({{{Spade(1), Spade(1), 0, 0}, {Heart(5), Heart(5), Heart(5), 0}}},
                  {Heart(9), Heart(9)}, {0, 0});
    t.table.match.State = StateCountdown;
    t.table.match.CountdownStep = 0;
    t.table.match.CountdownAt = t.clock.Now() - 760;
    t.table.match.FlipChoice = {FlipNone, FlipNone};
    t.table.match.StalemateSeen = true;
    // Side 0 flips slot 0 (the ace lands on the right pile's 9); side 1 flips a 5 onto the
    // left pile.
    t.random.Push({0.0, 0.0});
    MasterClockTick(t.table);
    const Match& m = t.table.match;
    EXPECT_EQ(m.State, StateIdle);
    EXPECT_TRUE(t.scene.IsShown(MsgWinPic));
    EXPECT_EQ(t.scene.At(MsgWinPic).top, 256);
    EXPECT_EQ(m.FlipChoice, (std::array<int, 2>{FlipNone, FlipNone}));
    EXPECT_FALSE(m.StalemateSeen);
    EXPECT_EQ(m.LastAction, t.clock.Now());
}

TEST(Refill, DueSlotsFillStrictlyAfterTheirTime) {
    TestTable t;
    t.settings.Device = {DeviceMouse, DeviceMouse};
    t.DealAndPlay();
    t.SetPosition({{{0, Spade(5), 0, Spade(5)}, {0, Heart(5), Heart(5), Heart(5)}}},
                  {Spade(12), Spade(12)}, {3, 1});
    const Tick now = t.clock.Now() + 50;
    Match& m = t.table.match;
    m.RefillDue[0] = {now, 0, now - 1, 0};
    m.RefillDue[1] = {now - 20, 0, 0, 0};
    const CardCode top = t.table.deck.At(t.table.deck.DeckCount());
    const CardCode next = t.table.deck.At(t.table.deck.DeckCount() - 1);
    t.Tick(50);
    EXPECT_EQ(m.FieldCard[0][0], NoCard) << "due time equal to now is not yet passed";
    EXPECT_EQ(m.FieldCard[0][2], top) << "side 0 first";
    EXPECT_EQ(m.FieldCard[1][0], next);
    EXPECT_EQ(m.HandCount, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(m.FieldCount, (std::array<int, 2>{3, 4}));
    EXPECT_EQ(m.LastAction, now);
    EXPECT_TRUE(t.scene.IsShown(BaPic(2)));
    EXPECT_FALSE(t.scene.IsShown(TePic(2))) << "the upper hand is used up";
    EXPECT_FALSE(t.scene.IsShown(TeTxt(1)));
    t.Tick(50);
    EXPECT_EQ(m.FieldCard[0][0], t.table.deck.At(t.table.deck.DeckCount() + 1));
    EXPECT_EQ(m.HandCount[0] + m.HandCount[1], t.table.deck.DeckCount());
}

TEST(Refill, NoHandCardsLeavesTheSlotEmpty) {
    TestTable t;
    t.settings.Device = {DeviceMouse, DeviceMouse};
    t.DealAndPlay();
    t.SetPosition({{{0, Spade(5), Spade(5), Spade(5)}, {Spade(5), Heart(5), Heart(5), 0}}},
                  {Spade(12), Spade(12)}, {0, 0});
    t.table.match.RefillDue[0][0] = 0;
    t.Tick(50);
    EXPECT_EQ(t.table.match.FieldCard[0][0], NoCard);
}

TEST(Foul, EndsOnTheFirstTickAfterItsTime) {
    TestTable t;
    t.settings.Device = {DeviceMouse, DeviceMouse};
    t.DealAndPlay();
    const Tick until = t.clock.Now() + 100;
    t.table.match.FoulUntil = {until, until + 10};
    ShowFoulMark(t.table, 0);
    t.clock.Set(until);
    ExpireFoul(t.table, 0, until);
    EXPECT_TRUE(t.scene.IsShown(FoulPic(0)));
    ExpireFoul(t.table, 0, until + 1);
    EXPECT_FALSE(t.scene.IsShown(FoulPic(0)));
    EXPECT_FALSE(t.table.match.Fouled[0]);
    EXPECT_EQ(t.table.match.FoulUntil[0], 0);
    ExpireFoul(t.table, 1, until + 50);
    EXPECT_EQ(t.table.match.FoulUntil[1], until + 10) << "a side without a foul is left alone";
}

TEST(Clock, IdleTicksChangeNothing) {
    TestTable t;
    t.DealAndPlay();
    StopGame(t.table);
    EXPECT_FALSE(t.outside.clockOn);
    const Match before = t.table.match;
    const int draws = t.random.draws;
    for (int i = 0; i < 100; ++i) {
        t.Tick(50);
    }
    EXPECT_EQ(t.table.match, before);
    EXPECT_EQ(t.random.draws, draws);
}

TEST(Clock, StopShowsTheIdleScreenAndKeepsTheCards) {
    TestTable t;
    t.Deal({});
    t.Tick(800);
    StopGame(t.table);
    EXPECT_EQ(t.table.match.State, StateIdle);
    EXPECT_FALSE(t.scene.IsShown(SigBackPic));
    EXPECT_TRUE(t.scene.IsShown(TitlePic));
    EXPECT_EQ(t.scene.BoundsOnBoard(CmdStart).top, 272);
    EXPECT_TRUE(t.scene.IsShown(BaPic(0)));
    StartGame(t.table);
    EXPECT_EQ(t.table.match.CountdownStep, 3);
    EXPECT_FALSE(t.scene.IsShown(TitlePic));
}

TEST(Clock, AMatchEndedByTheComputerEndsTheTick) {
    TestTable t;
    t.settings.Device = {DevicePaso, DeviceMouse};
    t.settings.Whole = 0;
    t.DealAndPlay();
    // The computer's last card fits; the opponent has a due refill and a foul running.
    t.SetPosition({{{Spade(5), 0, 0, 0}, {0, Heart(9), Heart(9), Heart(9)}}}, {Spade(4), Spade(12)},
                  {0, 2});
    Match& m = t.table.match;
    m.ThinkDue[0] = 0;
    m.RefillDue[1][0] = 0;
    m.FoulUntil[1] = 1;
    ShowFoulMark(t.table, 1);
    t.Tick(50);
    EXPECT_EQ(m.State, StateIdle);
    EXPECT_EQ(m.FieldCard[1][0], NoCard) << "no refill after the end";
    EXPECT_FALSE(t.scene.IsShown(FoulPic(1)));
    EXPECT_EQ(t.outside.sounds.back(), GameSound::Lose) << "the human upper side lost";
}

TEST(Clock, ATickIsNeverEnteredAgainFromInside) {
    TestTable t;
    int nested = 0;
    t.outside.onSound = [&](GameSound) {
        // A sound error box runs a nested event loop in which the timer fires again.
        ++nested;
        const Match before = t.table.match;
        t.clock.Advance(800);
        MasterClockTick(t.table);
        EXPECT_EQ(t.table.match, before);
    };
    t.Deal({});
    t.Tick(760);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(t.table.match.CountdownStep, 2);
    t.Tick(760);
    EXPECT_EQ(t.table.match.CountdownStep, 1);
}

}  // namespace
}  // namespace zoruka
