/*
 * Runs the engine's clock tick on a test table whose time, random fractions, scene and sounds the
 * test controls, and checks the match record and the pictures after it. The usual path is to deal,
 * let the countdown run into the first flip, overwrite the position, set due times by hand and
 * then tick once. One tick may step the countdown, flip cards onto the piles, refill emptied
 * slots, end fouls and let the computer play, so a test for one of these has to keep the others
 * still. Settings are changed before the deal. Pushed random fractions are used up in the order in
 * which the engine draws them.
 */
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

// A countdown lasts four periods of 760 ms: dark, green, yellow and red, with the flip at 4 * 760
// = 3040. Boundaries are tested a millisecond before and on the spot, so 759 must still be dark
// and 760 green. The right lamp keeps its red fill after the flip, because the signal is then
// hidden and not repainted.
TEST(Countdown, LampsChangeEvery760MillisecondsThenTheFlip) {
    TestTable t;
    t.Deal({});
    const Tick start = t.Clock.Now();
    const Rgb off = LampOff;
    struct Step {
        Tick At;
        Rgb Left, Middle, Right;
        MatchState State;
    } const steps[] = {
        {759, off, off, off, StateCountdown},        {760, LampGreen, off, off, StateCountdown},
        {1519, LampGreen, off, off, StateCountdown}, {1520, off, LampYellow, off, StateCountdown},
        {2280, off, off, LampRed, StateCountdown},   {3039, off, off, LampRed, StateCountdown},
        {3040, off, off, LampRed, StatePlaying},
    };
    for (const Step& s : steps) {
        // Times count from the start, not from the row before. No row crosses more than one
        // boundary, so the result does not depend on what a single tick does after a longer gap.
        t.Clock.Set(start + s.At);
        MasterClockTick(t.Game);
        EXPECT_EQ(t.Scene.At(SigColor(2)).Fill, s.Left) << s.At;
        EXPECT_EQ(t.Scene.At(SigColor(1)).Fill, s.Middle) << s.At;
        EXPECT_EQ(t.Scene.At(SigColor(0)).Fill, s.Right) << s.At;
        EXPECT_EQ(t.Game.Record.State, s.State) << s.At;
    }
    EXPECT_FALSE(t.Scene.IsShown(SigBackPic));
    // The sound belongs to the countdown as a whole: four periods leave one entry in the list, not
    // one for each lamp.
    EXPECT_EQ(t.Outside.Sounds, std::vector<GameSound>{GameSound::Countdown});
}

TEST(Countdown, IsSilentBetweenTwoComputerSides) {
    TestTable t;
    t.Settings.Device = {DevicePaso, DevicePaso};
    t.DealAndPlay();
    EXPECT_TRUE(t.Outside.Sounds.empty());
    TestTable upperHuman;
    upperHuman.Settings.Device = {DevicePaso, 3};  // any non-zero device is a person
    upperHuman.DealAndPlay();
    EXPECT_EQ(upperHuman.Outside.Sounds.size(), 1u);
    // A remote person is a person too, though this machine's upper device is the computer.
    TestTable remoteUpper;
    remoteUpper.Settings.Device = {DevicePaso, DevicePaso};
    remoteUpper.Game.Remote[1] = true;
    remoteUpper.DealAndPlay();
    EXPECT_EQ(remoteUpper.Outside.Sounds, std::vector<GameSound>{GameSound::Countdown});
}

TEST(Countdown, StartingOneCancelsFoulsAndHidesGoMarks) {
    TestTable t;
    t.DealAndPlay();
    t.Game.Record.FoulUntil = {t.Clock.Now() + 900, t.Clock.Now() + 900};
    for (int c : {FoulPic(0), FoulPic(1), GoTePic(0), GoTePic(1), GoBaPic(0), GoBaPic(1)}) {
        t.Scene.SetVisible(c, true);
    }
    // Moves time on so that a start time left over from an earlier tick would be 7 ms out. Both
    // fouls still have 893 ms to run here, so their zeroed times come from the cancelling and not
    // from expiry.
    t.Clock.Advance(7);
    StartCountdown(t.Game);
    EXPECT_EQ(t.Game.Record.FoulUntil, (std::array<Tick, 2>{0, 0}));
    for (int c : {FoulPic(0), FoulPic(1), GoTePic(0), GoTePic(1), GoBaPic(0), GoBaPic(1)}) {
        EXPECT_FALSE(t.Scene.IsShown(c)) << c;
    }
    EXPECT_EQ(t.Game.Record.CountdownAt, t.Clock.Now()) << "read on the spot";
    // The step counts down from 3, and the flip comes when the period of step 0 is over.
    EXPECT_EQ(t.Game.Record.CountdownStep, 3);
}

TEST(Flip, TheFirstFlipTurnsAHandCardForEachSide) {
    TestTable t;
    // Eight field cards, then the hand cards: side 0 turns the ninth card, side 1 the tenth.
    t.Deal({Spade(1), Spade(2), Spade(3), Spade(4), Spade(5), Spade(6), Spade(7), Spade(8),
            Heart(9), Heart(10)});
    t.RunCountdown();
    const Match& m = t.Game.Record;
    EXPECT_EQ(m.PileTop[1], Heart(9)) << "the lower side turns onto the right pile";
    // The sides turn crosswise: side 0 onto PileTop[1] and side 1 onto PileTop[0]. The counts
    // below fit this, as 22 + 21 in hand, 8 on the field and 2 on the piles make 53.
    EXPECT_EQ(m.PileTop[0], Heart(10));
    EXPECT_EQ(m.HandCount, (std::array<int, 2>{22, 21}));
    EXPECT_EQ(t.Scene.At(TeTxt(0)).Text, "22");
    EXPECT_EQ(m.FlipChoice, (std::array<Flip, 2>{FlipNone, FlipNone}));
    EXPECT_FALSE(m.StalemateSeen);
    EXPECT_EQ(m.LastAction, t.Clock.Now());
    EXPECT_GT(m.ThinkDue[0], t.Clock.Now());
    EXPECT_GT(m.ThinkDue[1], t.Clock.Now());
}

// One row of the flip table. Hand matters only as zero or not, since the test replaces a positive
// value by 1. Whole is a number because anything but 0 counts as on.
struct FlipCase {
    const char* Name;
    Flip Choice;
    int Hand;
    std::int32_t Whole;
    CardCode ExpectedTop;  // on the pile the lower side turns onto
    int FieldCountAfter;
};

// The lower side's field is A, 5, 9, K in slots 0..3 over a hand whose top is the 6 of clubs.
TEST(Flip, WhatASideTurnsByItsChoice) {
    // Without a choice the hand comes first. An empty hand falls back on a field card only under
    // Whole, and otherwise the right pile keeps its 2 of hearts. A flipped card need not fit: the
    // declared king in slot 3 lands on that 2, and the field goes from four cards to three.
    const FlipCase cases[] = {
        {"no choice with hand cards", FlipNone, 3, -1, Club(6), 4},
        {"no choice, no hand, Whole on: random slot 2", FlipNone, 0, -1, Spade(9), 3},
        {"no choice, no hand, Whole as 1 counts on", FlipNone, 0, 1, Spade(9), 3},
        {"no choice, no hand, Whole off: nothing", FlipNone, 0, 0, Heart(2), 4},
        {"from hand", FlipFromHand, 3, 0, Club(6), 4},
        {"declared slot that fits nowhere", FlipSlot(3), 0, -1, Spade(13), 3},
    };
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TestTable t;
        t.Settings.Whole = c.Whole;
        t.Deal({});
        t.SetPosition({{{Spade(1), Spade(5), Spade(9), Spade(13)}, {0, 0, 0, 0}}},
                      {Heart(7), Heart(2)}, {c.Hand, 0});
        if (c.Hand > 0) {
            // Put the 6 of clubs on top of the deck the hand draws from.
            t.Random.Push(testing::FractionForCard(Club(6)));
            // Clearing the exclusions of rank 6 and suit 3 from the full mask keeps the 6 of clubs
            // allowed in the new deck.
            t.Game.Cards.BuildDeck(0x3ffff & ~(ExcludeRank(6) | ExcludeSuit(3)), t.Random);
            t.Game.Record.HandCount[0] = 1;
        }
        t.Game.Record.FlipChoice = {c.Choice, FlipNone};
        t.Game.Record.State = StatePlaying;
        t.Random.Push(FractionForChoice(2, 4));  // start slot of a random field flip
        FlipToPiles(t.Game);
        EXPECT_EQ(t.Game.Record.PileTop[1], c.ExpectedTop);
        EXPECT_EQ(t.Game.Record.FieldCount[0], c.FieldCountAfter);
    }
}

// A random field flip draws a start slot and walks upwards, wrapping after slot 3, until it meets
// a card. The pushed values must stay in the order of the engine's draws: an extra draw between
// the two flips would shift side 1's start slot.
TEST(Flip, RandomFieldFlipCountsOnCyclicallyToAnOccupiedSlot) {
    TestTable t;
    t.Deal({});
    t.SetPosition({{{Spade(1), 0, 0, Spade(13)}, {Heart(4), Heart(4), 0, 0}}}, {Heart(7), Heart(2)},
                  {0, 0});
    t.Game.Record.FlipChoice = {FlipNone, FlipNone};
    // Side 0's start slot, its emptied slot's refill delay, side 1's start slot.
    t.Random.Push({FractionForChoice(1, 4), 0.5, FractionForChoice(2, 4)});
    FlipToPiles(t.Game);
    EXPECT_EQ(t.Game.Record.PileTop[1], Spade(13)) << "slots 1, 2 empty: slot 3";
    EXPECT_EQ(t.Game.Record.PileTop[0], Heart(4)) << "slots 2, 3 empty: wraps to slot 0";
    EXPECT_EQ(t.Game.Record.FieldCard[1][0], NoCard);
    // Field pictures are numbered side * 4 + slot, so picture 4 is the upper side's slot 0.
    EXPECT_FALSE(t.Scene.IsShown(BaPic(4)));
}

TEST(Flip, AFlipThatEndsTheMatchStillResetsTheRound) {
    TestTable t;
    t.Settings.Device = {DevicePaso, DevicePaso};
    t.Deal({});
    // Under Whole, the lower side with two field cards and no hand turns one: one left at
    // a stalemate wins.
    t.SetPosition({{{Spade(1), Spade(1), 0, 0}, {Heart(5), Heart(5), Heart(5), 0}}},
                  {Heart(9), Heart(9)}, {0, 0});
    // Puts the match at the end of its last countdown period, so that a single tick carries out
    // the flip. StalemateSeen is set beforehand to show that the flip clears it even when the
    // match ends there.
    t.Game.Record.State = StateCountdown;
    t.Game.Record.CountdownStep = 0;
    t.Game.Record.CountdownAt = t.Clock.Now() - 760;
    t.Game.Record.FlipChoice = {FlipNone, FlipNone};
    t.Game.Record.StalemateSeen = true;
    // Side 0 flips slot 0 (the ace lands on the right pile's 9); side 1 flips a 5 onto the
    // left pile.
    t.Random.Push({0.0, 0.0});
    MasterClockTick(t.Game);
    const Match& m = t.Game.Record;
    EXPECT_EQ(m.State, StateIdle);
    EXPECT_TRUE(t.Scene.IsShown(MsgWinPic));
    EXPECT_EQ(t.Scene.At(MsgWinPic).Top, 256);
    EXPECT_EQ(m.FlipChoice, (std::array<Flip, 2>{FlipNone, FlipNone}));
    EXPECT_FALSE(m.StalemateSeen);
    EXPECT_EQ(m.LastAction, t.Clock.Now());
}

TEST(Refill, DueSlotsFillStrictlyAfterTheirTime) {
    TestTable t;
    t.Settings.Device = {DeviceMouse, DeviceMouse};
    t.DealAndPlay();
    // Two mouse sides keep the computer from playing, and a 5 or a 9 does not fit a queen, so only
    // refills can change the field. The occupied slots get a due time of 0 below, long past, and
    // must still not be dealt a card.
    t.SetPosition({{{0, Spade(5), 0, Spade(5)}, {0, Heart(5), Heart(5), Heart(5)}}},
                  {Spade(12), Spade(12)}, {3, 1});
    const Tick now = t.Clock.Now() + 50;
    Match& m = t.Game.Record;
    m.RefillDue[0] = {now, 0, now - 1, 0};
    m.RefillDue[1] = {now - 20, 0, 0, 0};
    // The deck is read from its end: At(DeckCount()) is the top card and a draw lowers the count.
    // A card just drawn is therefore found at DeckCount() + 1, which the check after the second
    // tick relies on.
    const CardCode top = t.Game.Cards.At(t.Game.Cards.DeckCount());
    const CardCode next = t.Game.Cards.At(t.Game.Cards.DeckCount() - 1);
    t.Tick(50);
    EXPECT_EQ(m.FieldCard[0][0], NoCard) << "due time equal to now is not yet passed";
    EXPECT_EQ(m.FieldCard[0][2], top) << "side 0 first";
    // The upper slot was due 20 ms ago and the lower one only 1 ms ago, yet the lower side draws
    // first. Side order decides, not due time.
    EXPECT_EQ(m.FieldCard[1][0], next);
    EXPECT_EQ(m.HandCount, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(m.FieldCount, (std::array<int, 2>{3, 4}));
    EXPECT_EQ(m.LastAction, now);
    EXPECT_TRUE(t.Scene.IsShown(BaPic(2)));
    EXPECT_FALSE(t.Scene.IsShown(TePic(2))) << "the upper hand is used up";
    EXPECT_FALSE(t.Scene.IsShown(TeTxt(1)));
    t.Tick(50);
    EXPECT_EQ(m.FieldCard[0][0], t.Game.Cards.At(t.Game.Cards.DeckCount() + 1));
    // Both hands draw from one deck, so their counts must add up to what is left in it.
    EXPECT_EQ(m.HandCount[0] + m.HandCount[1], t.Game.Cards.DeckCount());
}

TEST(Refill, NoHandCardsLeavesTheSlotEmpty) {
    TestTable t;
    t.Settings.Device = {DeviceMouse, DeviceMouse};
    t.DealAndPlay();
    t.SetPosition({{{0, Spade(5), Spade(5), Spade(5)}, {Spade(5), Heart(5), Heart(5), 0}}},
                  {Spade(12), Spade(12)}, {0, 0});
    t.Game.Record.RefillDue[0][0] = 0;
    t.Tick(50);
    EXPECT_EQ(t.Game.Record.FieldCard[0][0], NoCard);
}

TEST(Foul, EndsOnTheFirstTickAfterItsTime) {
    TestTable t;
    t.Settings.Device = {DeviceMouse, DeviceMouse};
    t.DealAndPlay();
    const Tick until = t.Clock.Now() + 100;
    t.Game.Record.FoulUntil = {until, until + 10};
    ShowFoulMark(t.Game, 0);
    t.Clock.Set(until);
    ExpireFoul(t.Game, 0, until);
    EXPECT_TRUE(t.Scene.IsShown(FoulPic(0)));
    ExpireFoul(t.Game, 0, until + 1);
    EXPECT_FALSE(t.Scene.IsShown(FoulPic(0)));
    EXPECT_FALSE(t.Game.Record.Fouled[0]);
    EXPECT_EQ(t.Game.Record.FoulUntil[0], 0);
    // Side 1 has a foul time but was never given the mark. Its time is long past and still stays,
    // so it is the Fouled flag that decides whether there is anything to end.
    ExpireFoul(t.Game, 1, until + 50);
    EXPECT_EQ(t.Game.Record.FoulUntil[1], until + 10) << "a side without a foul is left alone";
}

TEST(Clock, IdleTicksChangeNothing) {
    TestTable t;
    t.DealAndPlay();
    StopGame(t.Game);
    EXPECT_FALSE(t.Outside.ClockOn);
    // Comparing the whole record catches any field an idle tick might touch. The draw count is
    // kept as well, because a stray random draw would leave no trace in the record.
    const Match before = t.Game.Record;
    const int draws = t.Random.Draws;
    for (int i = 0; i < 100; ++i) {
        t.Tick(50);
    }
    EXPECT_EQ(t.Game.Record, before);
    EXPECT_EQ(t.Random.Draws, draws);
}

TEST(Clock, StopShowsTheIdleScreenAndKeepsTheCards) {
    TestTable t;
    t.Deal({});
    // 800 ms is past the first lamp change at 760, so the match is stopped in the middle of a
    // countdown. Starting again must go back to step 3 and not carry on from there.
    t.Tick(800);
    StopGame(t.Game);
    EXPECT_EQ(t.Game.Record.State, StateIdle);
    EXPECT_FALSE(t.Scene.IsShown(SigBackPic));
    EXPECT_TRUE(t.Scene.IsShown(TitlePic));
    EXPECT_EQ(t.Scene.BoundsOnBoard(CmdStart).Top, 272);
    EXPECT_TRUE(t.Scene.IsShown(BaPic(0)));
    StartGame(t.Game);
    EXPECT_EQ(t.Game.Record.CountdownStep, 3);
    EXPECT_FALSE(t.Scene.IsShown(TitlePic));
}

TEST(Clock, AMatchEndedByTheComputerEndsTheTick) {
    TestTable t;
    t.Settings.Device = {DevicePaso, DeviceMouse};
    t.Settings.Whole = 0;
    t.DealAndPlay();
    // The computer's last card fits; the opponent has a due refill and a foul running.
    t.SetPosition({{{Spade(5), 0, 0, 0}, {0, Heart(9), Heart(9), Heart(9)}}}, {Spade(4), Spade(12)},
                  {0, 2});
    Match& m = t.Game.Record;
    m.ThinkDue[0] = 0;
    m.RefillDue[1][0] = 0;
    m.FoulUntil[1] = 1;
    ShowFoulMark(t.Game, 1);
    t.Tick(50);
    EXPECT_EQ(m.State, StateIdle);
    EXPECT_EQ(m.FieldCard[1][0], NoCard) << "no refill after the end";
    EXPECT_FALSE(t.Scene.IsShown(FoulPic(1)));
    EXPECT_EQ(t.Outside.Sounds.back(), GameSound::Lose) << "the human upper side lost";
}

TEST(Clock, ATickIsNeverEnteredAgainFromInside) {
    TestTable t;
    int nested = 0;
    t.Outside.OnSound = [&](GameSound) {
        // A sound error box runs a nested event loop in which the timer fires again.
        ++nested;
        const Match before = t.Game.Record;
        // 800 ms is longer than a lamp period, so a nested tick that got through would have a step
        // to take.
        t.Clock.Advance(800);
        MasterClockTick(t.Game);
        EXPECT_EQ(t.Game.Record, before);
    };
    t.Deal({});
    t.Tick(760);
    EXPECT_EQ(nested, 1);
    // The clock has moved 760 + 800 = 1560 ms by now, more than two periods, but the outer tick
    // takes one step only. The next tick must work again, which shows that the guard is released.
    EXPECT_EQ(t.Game.Record.CountdownStep, 2);
    t.Tick(760);
    EXPECT_EQ(t.Game.Record.CountdownStep, 1);
}

}  // namespace
}  // namespace zoruka
