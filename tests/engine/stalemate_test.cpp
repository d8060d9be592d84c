/*
 * Drives a table on a manual clock into positions where no card can be played, then checks what
 * the engine does about it and how a match ends. The stalemate tests lay a locked board over a
 * normally dealt match; from there WatchStalemate either marks where people must act or starts the
 * countdown, and Declare gathers their flip choices until it can start. CheckGameEnd is tried on
 * chosen card counts, and FinishGame on pictures, sounds, tallies and saving. Settings are changed
 * before the deal in every test. Table-driven tests build a fresh table for each row, so no state
 * carries over from one row to the next.
 */
#include "engine/stalemate.h"
#include "engine/match_end.h"

#include <gtest/gtest.h>

#include "tests/engine/table_fixture.h"

namespace zoruka {
namespace {

using testing::Heart;
using testing::Spade;
using testing::TestTable;

// A locked board: every field card is a 5 or a 9, both piles show a queen.
constexpr std::array<CardCode, 4> Stuck = {Spade(5), Heart(5), Spade(9), Heart(9)};
// As card codes these are 12 and 25 (13 + 12). Neither 5 nor 9 is next to 12 in rank, whereas a
// jack, 11, is; tests put Spade(11) on a field when they need the lock broken.
constexpr std::array<CardCode, 2> Queens = {Spade(12), Heart(12)};

struct Stalemate : TestTable {
    // Leaves the match in play with the given field and hand counts, and with the idle time
    // starting from zero.
    void Lock(std::array<std::array<CardCode, 4>, 2> field, std::array<int, 2> hands) {
        // The deal has to come first: it brings the match through its countdown into play, and
        // SetPosition then overwrites the dealt cards and counts.
        DealAndPlay();
        SetPosition(field, Queens, hands);
        // Restarts the idle time, so that a test can count its milliseconds from the moment the
        // board was locked.
        Game.Record.LastAction = Clock.Now();
    }
};

// Both seats are computers, so nobody has to be asked and the watcher goes straight to the
// countdown once 3000 ms have passed.
TEST(Watcher, ActsOnceAfterTheIdleTime) {
    Stalemate t;
    t.Settings.Device = {DevicePaso, DevicePaso};
    t.Lock({Stuck, Stuck}, {5, 5});
    // Read after Lock because running the countdown moves the clock; at this point it equals
    // LastAction.
    const Tick locked = t.Clock.Now();
    // One millisecond short of the limit. The time is passed in, so the clock itself need not
    // move.
    WatchStalemate(t.Game, locked + 2999);
    EXPECT_EQ(t.Game.Record.State, StatePlaying);
    WatchStalemate(t.Game, locked + 3000);
    EXPECT_EQ(t.Game.Record.State, StateCountdown) << "no human to ask";
    EXPECT_TRUE(t.Game.Record.StalemateSeen);
    for (int c : {GoTePic(0), GoTePic(1), GoBaPic(0), GoBaPic(1)}) {
        EXPECT_FALSE(t.Scene.IsShown(c));
    }
    // Puts the match back in play by hand while StalemateSeen stays true. The board is still
    // locked and 9000 ms is well past the limit, so the flag is what must hold back a second
    // countdown.
    t.Game.Record.State = StatePlaying;
    WatchStalemate(t.Game, locked + 9000);
    EXPECT_EQ(t.Game.Record.State, StatePlaying) << "a stalemate is acted on once";
}

// A person with hand cards gets the hand mark; one without gets the field mark, but only with
// Whole on. Computer seats get neither. The countdown starts at once only if these rules leave
// nobody to mark, as in the third row, where the one person has no hand cards and Whole is 0.
TEST(Watcher, ShowsEachHumanWhereToAct) {
    struct Case {
        const char* Name;
        std::array<std::int32_t, 2> Devices;
        std::array<int, 2> Hands;
        // -1 is on and 0 is off.
        std::int32_t Whole;
        bool HandMark0, FieldMark0, HandMark1, FieldMark1, Countdown;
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
        SCOPED_TRACE(c.Name);
        Stalemate t;
        t.Settings.Device = c.Devices;
        t.Settings.Whole = c.Whole;
        std::array<CardCode, 4> three = Stuck;
        // Gives a side without hand cards three field cards, so its last slot is empty.
        three[3] = NoCard;
        t.Lock({c.Hands[0] > 0 ? Stuck : three, c.Hands[1] > 0 ? Stuck : three}, c.Hands);
        // The clock has not moved since Lock, so this is exactly the idle limit.
        WatchStalemate(t.Game, t.Clock.Now() + 3000);
        EXPECT_EQ(t.Scene.IsShown(GoTePic(0)), c.HandMark0);
        EXPECT_EQ(t.Scene.IsShown(GoBaPic(0)), c.FieldMark0);
        EXPECT_EQ(t.Scene.IsShown(GoTePic(1)), c.HandMark1);
        EXPECT_EQ(t.Scene.IsShown(GoBaPic(1)), c.FieldMark1);
        EXPECT_EQ(t.Game.Record.State == StateCountdown, c.Countdown);
    }
}

// The mark follows the highest filled slot, not the number of cards: the lower side holds slots 0
// and 2 and the upper side slots 1 and 3, so each has two cards but a different outermost slot.
// Gaps further in do not matter.
TEST(Watcher, FieldMarkGoesOneColumnOutsideTheOutermostCard) {
    Stalemate t;
    t.Settings.Device = {DeviceMouse, DeviceMouse};
    t.Lock({{{Spade(5), 0, Spade(9), 0}, {0, Spade(5), 0, Heart(9)}}}, {0, 0});
    ShowFieldMark(t.Game, 0);
    ShowFieldMark(t.Game, 1);
    EXPECT_EQ(t.Scene.BoundsOnBoard(GoBaPic(0)), (Rect{408, 312, 71, 95}));
    EXPECT_EQ(t.Scene.BoundsOnBoard(GoBaPic(1)), (Rect{144, 24, 71, 95}));
    // The mark from the first call must be hidden first, or it would still be showing whatever the
    // second call did.
    t.Scene.SetVisible(GoBaPic(0), false);
    t.Game.Record.FlipChoice[0] = FlipSlot(2);
    ShowFieldMark(t.Game, 0);
    EXPECT_FALSE(t.Scene.IsShown(GoBaPic(0))) << "a side that has declared gets no mark";
}

// The rows show which test decides first. A computer seat is refused even when all else fits. An
// earlier declaration is accepted again without a stalemate, so it is looked at before the board
// is, and the first choice is kept. A hand flip then needs a stalemate; a slot flip also needs an
// empty hand, Whole at -1 and a card in that slot.
TEST(Declare, TestsRunInTheirOrder) {
    struct Case {
        const char* Name;
        std::int32_t Device;
        Flip Choice;
        int Hand;
        // Any nonzero value is not enough for a slot flip: the row with 1 is refused just like the
        // one with 0.
        std::int32_t Whole;
        bool Stalemate;
        Flip DeclaredBefore;
        bool Accepted;
        Flip ChoiceAfter;
    } const cases[] = {
        {"computer side", DevicePaso, FlipFromHand, 5, -1, true, FlipNone, false, FlipNone},
        {"hand at a stalemate", DeviceKeybd, FlipFromHand, 5, -1, true, FlipNone, true,
         FlipFromHand},
        {"hand, no stalemate", DeviceMouse, FlipFromHand, 5, -1, false, FlipNone, false, FlipNone},
        {"already declared, no stalemate", DeviceMouse, FlipFromHand, 5, -1, false, FlipFromHand,
         true, FlipFromHand},
        {"slot with hand cards", DeviceMouse, FlipSlot(0), 5, -1, true, FlipNone, false, FlipNone},
        {"slot, Whole off", DeviceMouse, FlipSlot(0), 0, 0, true, FlipNone, false, FlipNone},
        {"slot, Whole as 1", DeviceMouse, FlipSlot(0), 0, 1, true, FlipNone, false, FlipNone},
        {"empty slot", DeviceMouse, FlipSlot(3), 0, -1, true, FlipNone, false, FlipNone},
        {"slot under Whole", DeviceMouse, FlipSlot(1), 0, -1, true, FlipNone, true, FlipSlot(1)},
        {"second slot keeps the first", DeviceMouse, FlipSlot(2), 0, -1, true, FlipSlot(1), true,
         FlipSlot(1)},
        {"device 3 is a person", 3, FlipFromHand, 5, -1, true, FlipNone, true, FlipFromHand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Stalemate t;
        t.Settings.Device = {c.Device, DeviceMouse};
        t.Settings.Whole = c.Whole;
        std::array<CardCode, 4> lower = Stuck;
        // Empties slot 3 for the row that declares an empty slot; slots 0 to 2 stay filled for the
        // others.
        if (c.Hand == 0) {
            lower[3] = NoCard;
        }
        t.Lock({lower, Stuck}, {c.Hand, 5});
        if (!c.Stalemate) {
            // A jack goes on a queen, so the board is no longer locked. It lies on the upper field
            // while the lower side declares, which shows that a playable card on either side rules
            // out a stalemate.
            t.Game.Record.FieldCard[1][0] = Spade(11);
        }
        // Set after Lock, since Lock deals a new match and plays through its opening flip.
        t.Game.Record.FlipChoice[0] = c.DeclaredBefore;
        EXPECT_EQ(Declare(t.Game, 0, c.Choice), c.Accepted);
        EXPECT_EQ(t.Game.Record.FlipChoice[0], c.ChoiceAfter);
    }
}

// The countdown waits only for people who still have a choice to make, and the three blocks differ
// in who that is.
TEST(Declare, TheLastNeededDeclarationStartsTheCountdown) {
    {
        SCOPED_TRACE("Whole off: only humans with hand cards are needed");
        Stalemate t;
        t.Settings.Device = {DeviceMouse, DeviceKeybd};
        t.Settings.Whole = 0;
        std::array<CardCode, 4> three = Stuck;
        three[0] = NoCard;
        t.Lock({three, Stuck}, {0, 5});
        // Shown by hand because the watcher is not run here; Declare has to take the mark away.
        t.Scene.SetVisible(GoTePic(1), true);
        EXPECT_TRUE(Declare(t.Game, 1, FlipFromHand));
        EXPECT_EQ(t.Game.Record.State, StateCountdown);
        EXPECT_FALSE(t.Scene.IsShown(GoTePic(1)));
    }
    {
        SCOPED_TRACE("Whole on: a slot declaration gives the opponent its hand flip");
        Stalemate t;
        // Whole is not set in this block, which therefore depends on the initial settings having
        // it on.
        t.Settings.Device = {DeviceMouse, DeviceKeybd};
        std::array<CardCode, 4> three = Stuck;
        // Slot 0 is the empty one, so slot 2, declared below, still holds a card.
        three[0] = NoCard;
        t.Lock({three, Stuck}, {0, 5});
        t.Scene.SetVisible(GoBaPic(0), true);
        t.Scene.SetVisible(GoTePic(1), true);
        EXPECT_TRUE(Declare(t.Game, 0, FlipSlot(2)));
        // Side 1 never declared: its hand flip was filled in by side 0's slot declaration, which
        // is why a single call is enough to start the countdown.
        EXPECT_EQ(t.Game.Record.FlipChoice, (std::array<Flip, 2>{FlipSlot(2), FlipFromHand}));
        EXPECT_EQ(t.Game.Record.State, StateCountdown);
        EXPECT_FALSE(t.Scene.IsShown(GoBaPic(0)));
    }
    {
        SCOPED_TRACE("two humans with hands: both must declare");
        Stalemate t;
        t.Settings.Device = {DeviceMouse, DeviceKeybd};
        t.Lock({Stuck, Stuck}, {5, 5});
        EXPECT_TRUE(Declare(t.Game, 0, FlipFromHand));
        EXPECT_EQ(t.Game.Record.State, StatePlaying);
        EXPECT_TRUE(Declare(t.Game, 1, FlipFromHand));
        EXPECT_EQ(t.Game.Record.State, StateCountdown);
    }
}

// A side with no field or hand cards wins at once, stalemate or not, and the lower side is looked
// at first. Otherwise only a stalemate can end the match. With Whole at -1, a side down to its
// last card wins and two such sides draw, while 2 against 3 plays on. With Whole at 0, both hands
// must be empty and the smaller field wins: 2 against 3 goes to the lower side.
TEST(GameEnd, ByEmptySidesAndAtStalemates) {
    struct Case {
        const char* Name;
        std::int32_t Whole;
        std::array<int, 2> FieldCounts, Hands;
        bool Stalemate;
        MatchResult Result;  // None: the match goes on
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
        SCOPED_TRACE(c.Name);
        Stalemate t;
        t.Settings.Device = {DeviceMouse, DevicePaso};
        t.Settings.Whole = c.Whole;
        // Starts with all slots at 0, which means empty; the loop then fills each side from slot 0
        // upwards.
        std::array<std::array<CardCode, 4>, 2> field{};
        for (int side = 0; side < 2; ++side) {
            for (int slot = 0; slot < c.FieldCounts[side]; ++slot) {
                field[side][slot] = Stuck[slot];
            }
        }
        // The jacks replace cards already there, so the counts stay as listed. This holds because
        // rows without a stalemate give the upper side at least two field cards; with fewer, the
        // jacks would add to the count.
        if (!c.Stalemate) {
            field[1][0] = Spade(11);
            field[1][1] = Spade(11);
        }
        t.Lock(field, c.Hands);
        const bool ended = CheckGameEnd(t.Game);
        EXPECT_EQ(ended, c.Result != MatchResult::None);
        EXPECT_EQ(t.Game.Record.State, ended ? StateIdle : StatePlaying);
        EXPECT_EQ(t.Game.Record.Result, c.Result);
        if (c.Result == MatchResult::Draw) {
            EXPECT_TRUE(t.Scene.IsShown(MsgDrawPic));
        } else if (c.Result == MatchResult::LowerWon) {
            // The lower seat is the only person, so the picture is seen from there: an upper win
            // shows the losing one.
            EXPECT_TRUE(t.Scene.IsShown(MsgWinPic));
        } else if (c.Result == MatchResult::UpperWon) {
            EXPECT_TRUE(t.Scene.IsShown(MsgLosePic));
        }
    }
}

// Two computers show both pictures but make no sound and count nothing. A lone person sees only
// their own result, wherever they sit. With two people both pictures appear, yet sound and tally
// follow the lower side. A draw is always shown at the lower side.
TEST(Finish, FollowsTheResultTableRowByRow) {
    constexpr int noSide = -1;
    struct Case {
        std::array<std::int32_t, 2> Devices;
        MatchResult Result;
        int WinAt, LoseAt, DrawAt;  // side whose foul mark the picture is centred on
        std::vector<GameSound> Sounds;
        std::array<int, 3> Tally;  // win, lose, draw
    } const cases[] = {
        {{DevicePaso, DevicePaso}, MatchResult::LowerWon, 0, 1, noSide, {}, {0, 0, 0}},
        {{DevicePaso, DevicePaso}, MatchResult::UpperWon, 1, 0, noSide, {}, {0, 0, 0}},
        {{DevicePaso, DevicePaso}, MatchResult::Draw, noSide, noSide, 0, {}, {0, 0, 0}},
        {{DeviceMouse, DevicePaso},
         MatchResult::LowerWon,
         0,
         noSide,
         noSide,
         {GameSound::Win},
         {1, 0, 0}},
        {{DeviceMouse, DevicePaso},
         MatchResult::UpperWon,
         noSide,
         0,
         noSide,
         {GameSound::Lose},
         {0, 1, 0}},
        {{DeviceMouse, DevicePaso},
         MatchResult::Draw,
         noSide,
         noSide,
         0,
         {GameSound::Draw},
         {0, 0, 1}},
        {{DevicePaso, DeviceKeybd},
         MatchResult::LowerWon,
         noSide,
         1,
         noSide,
         {GameSound::Lose},
         {0, 1, 0}},
        {{DevicePaso, DeviceKeybd},
         MatchResult::UpperWon,
         1,
         noSide,
         noSide,
         {GameSound::Win},
         {1, 0, 0}},
        {{DevicePaso, DeviceKeybd},
         MatchResult::Draw,
         noSide,
         noSide,
         0,
         {GameSound::Draw},
         {0, 0, 1}},
        {{DeviceKeybd, DeviceMouse},
         MatchResult::LowerWon,
         0,
         1,
         noSide,
         {GameSound::Win},
         {1, 0, 0}},
        {{DeviceKeybd, DeviceMouse},
         MatchResult::UpperWon,
         1,
         0,
         noSide,
         {GameSound::Lose},
         {0, 1, 0}},
        {{DeviceKeybd, DeviceMouse},
         MatchResult::Draw,
         noSide,
         noSide,
         0,
         {GameSound::Draw},
         {0, 0, 1}},
    };
    // Indexed by side: the lower side's place first, further down the board, then the upper
    // side's.
    const Rect resultPlace[2] = {{276, 256, 72, 32}, {276, 144, 72, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "devices " << c.Devices[0] << "," << c.Devices[1]
                                          << " result " << static_cast<int>(c.Result));
        TestTable t;
        t.Settings.Device = c.Devices;
        t.Settings.Skill = 2;
        // Skill picks the tally row. Three different starting values make a count added to the
        // wrong field show up.
        t.Settings.Scores[2] = {10, 20, 30, 0, 0};
        t.DealAndPlay();
        // Drops whatever the deal and countdown sounded, leaving only the sounds of the finish.
        t.Outside.Sounds.clear();
        // Both foul marks are put up so that the checks below can prove the finish clears them and
        // their flags.
        ShowFoulMark(t.Game, 0);
        ShowFoulMark(t.Game, 1);
        FinishGame(t.Game, c.Result);
        const std::pair<int, int> pictures[] = {
            {MsgWinPic, c.WinAt}, {MsgLosePic, c.LoseAt}, {MsgDrawPic, c.DrawAt}};
        for (auto [picture, side] : pictures) {
            EXPECT_EQ(t.Scene.IsShown(picture), side != noSide) << picture;
            if (side != noSide) {
                EXPECT_EQ(t.Scene.BoundsOnBoard(picture), resultPlace[side]) << picture;
            }
        }
        EXPECT_EQ(t.Outside.Sounds, c.Sounds);
        EXPECT_EQ(t.Settings.Scores[2].Win, 10 + c.Tally[0]);
        EXPECT_EQ(t.Settings.Scores[2].Lose, 20 + c.Tally[1]);
        EXPECT_EQ(t.Settings.Scores[2].Draw, 30 + c.Tally[2]);
        // Another skill's row must stay untouched.
        EXPECT_EQ(t.Settings.Scores[0].Win, 0);
        EXPECT_EQ(t.Outside.ScoreSaves, 1) << "saved every time";
        EXPECT_EQ(t.Game.Record.State, StateIdle);
        EXPECT_EQ(t.Game.Record.Result, c.Result);
        EXPECT_EQ(t.Game.Record.Fouled, (std::array<bool, 2>{false, false}));
        EXPECT_FALSE(t.Scene.IsShown(FoulPic(0)));
        EXPECT_FALSE(t.Scene.IsShown(FoulPic(1)));
        EXPECT_TRUE(t.Scene.IsShown(CmdStart));
        // Between the two result places, which span 144 to 176 and 256 to 288 from top to bottom.
        EXPECT_EQ(t.Scene.BoundsOnBoard(CmdStart).Top, 204);
        EXPECT_TRUE(t.Scene.StartIsDefault());
        EXPECT_TRUE(t.Outside.ClockOn) << "the clock runs on; idle ticks do nothing";
    }
}

// A remote seat is a person seat: it sees its own result picture. This machine sounds and
// counts only for a person of its own; the remote machine counts its side for itself.
TEST(Finish, ARemoteSeatSeesItsResultButIsNotSoundedOrCountedHere) {
    constexpr int noSide = -1;
    struct Case {
        const char* Name;
        std::array<std::int32_t, 2> Devices;
        MatchResult Result;
        int WinAt, LoseAt;
        std::vector<GameSound> Sounds;
        std::array<int, 2> Tally;  // win, lose
    } const cases[] = {
        {"a person here against the remote one wins",
         {DeviceMouse, DevicePaso},
         MatchResult::LowerWon,
         0,
         1,
         {GameSound::Win},
         {1, 0}},
        {"a person here loses to the remote one",
         {DeviceKeybd, DeviceMouse},
         MatchResult::UpperWon,
         1,
         0,
         {GameSound::Lose},
         {0, 1}},
        {"the computer here against the remote person",
         {DevicePaso, DeviceKeybd},
         MatchResult::UpperWon,
         1,
         noSide,
         {},
         {0, 0}},
    };
    const Rect resultPlace[2] = {{276, 256, 72, 32}, {276, 144, 72, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestTable t;
        t.Settings.Device = c.Devices;
        // Makes the upper seat remote whatever its device says. In the last row this matters: the
        // same devices and result without the flag play the winning sound and count a win, as the
        // result table above expects, but here they do neither.
        t.Game.Remote[1] = true;
        t.DealAndPlay();
        t.Outside.Sounds.clear();
        FinishGame(t.Game, c.Result);
        EXPECT_EQ(t.Scene.IsShown(MsgWinPic), c.WinAt != noSide);
        // WinAt is used as an index without a check, so every row must name a winner's side;
        // noSide would read before the array. LoseAt may be noSide and is checked first.
        EXPECT_EQ(t.Scene.BoundsOnBoard(MsgWinPic), resultPlace[c.WinAt]);
        EXPECT_EQ(t.Scene.IsShown(MsgLosePic), c.LoseAt != noSide);
        if (c.LoseAt != noSide) {
            EXPECT_EQ(t.Scene.BoundsOnBoard(MsgLosePic), resultPlace[c.LoseAt]);
        }
        EXPECT_EQ(t.Outside.Sounds, c.Sounds);
        EXPECT_EQ(t.Settings.Scores[0].Win, c.Tally[0]);
        EXPECT_EQ(t.Settings.Scores[0].Lose, c.Tally[1]);
        EXPECT_EQ(t.Outside.ScoreSaves, 1);
        EXPECT_EQ(t.Settings.Device, c.Devices) << "a network match leaves the devices alone";
    }
}

// One more win would not fit: 2147483647 + 1 is beyond a 32-bit signed integer, and such an
// overflow is undefined in C++. The tally must hold at the maximum instead of wrapping to a
// negative number.
TEST(Finish, ATallyAtTheTopOfItsRangeStaysThere) {
    TestTable t;
    t.Settings.Scores[0].Win = std::numeric_limits<std::int32_t>::max();
    t.DealAndPlay();
    FinishGame(t.Game, MatchResult::LowerWon);
    EXPECT_EQ(t.Settings.Scores[0].Win, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace zoruka
