/*
 * Feeds clicks, key codes and hand-built presses into the engine and compares the match record,
 * the scene, the beeps and the sounds with what the rules call for. The first tests go in at the
 * board's controls and keys, and one table checks only the step that turns such an input into a
 * BoardCommand. The later ones call PressFieldCard and the isse functions directly, on a table
 * whose upper seat is remote, and end with the predicates that sort seats into computer, person
 * and local person. A test chooses its settings first and then calls Prepare, which reaches play,
 * lays out known cards and moves the clock so that a new stamp can be told from an old one.
 */
#include "engine/match_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/stalemate.h"
#include "tests/engine/board_presses.h"
#include "tests/engine/table_fixture.h"

namespace zoruka {
namespace {

using testing::ClickControl;
using testing::Heart;
using testing::PressKeyCode;
using testing::Spade;
using testing::TestTable;

// J and A press slot 0 of the lower and the upper side, and Return calls isse. X is written into
// the key tables by the cases that need one key to stand in several places.
constexpr std::int32_t KeyJ = 74, KeyA = 65, KeyReturn = 13, KeyX = 88;

// A table with a chosen device for each side. Settings such as Right, Candy or KeyCode are changed
// between construction and Prepare, so the deal and the play both run under them.
struct Input : TestTable {
    Input(std::int32_t lower, std::int32_t upper) { Settings.Device = {lower, upper}; }
    // The lower side's 5 fits only the left pile (a 4), its 9 nowhere; the upper side's 3
    // fits only the left pile too.
    void Prepare() {
        // Play has to be reached first, through the deal and the countdown; the position laid
        // afterwards replaces whatever cards that deal gave.
        DealAndPlay();
        // A card fits a pile whose top is next to it in rank, so 5 and 3 both go on the 4, while 9
        // is next to neither 4 nor 12. The last pair is the hand cards left to each side.
        SetPosition({{{Spade(5), Spade(9), Spade(5), 0}, {Heart(3), 0, 0, 0}}},
                    {Spade(4), Spade(12)}, {10, 10});
        // Leaves the list empty, so a test can compare all the beeps with exactly those its own
        // input caused.
        Outside.Beeps.clear();
        // Moves the time past any stamp made on the way into play; without it, LastAction could
        // equal the current time although the tested input stamped nothing.
        Clock.Advance(10);
    }
    const Match& Record() const { return Game.Record; }
};

// The 5 fits the left pile (4) and not the right one (12), so the outcome tells which pile the
// button aimed at. With Right at 0 both buttons find the fitting pile; with -1 the right button
// insists on the 12 and fouls.
TEST(Input, MousePlaysTheCardOntoThePileItsButtonNames) {
    struct Case {
        std::int32_t Right;
        int Button;
        bool Played, Foul;
    } const cases[] = {
        {0, LeftButton, true, false},   {0, RightButton, true, false},
        {-1, LeftButton, true, false},  {-1, RightButton, false, true},
        {1, MiddleButton, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Right " << c.Right << " button " << c.Button);
        Input t(DeviceMouse, DevicePaso);
        t.Settings.Right = c.Right;
        t.Prepare();
        // BaPic counts through the lower side's four slots before the upper side's, so 0 is the
        // lower 5 and 4 would be the upper 3.
        ClickControl(t.Game, BaPic(0), c.Button);
        // A played card leaves its slot empty at once, even though ten hand cards remain; the slot
        // is not refilled within the press.
        EXPECT_EQ(t.Record().FieldCard[0][0] == NoCard, c.Played);
        EXPECT_EQ(t.Scene.IsShown(FoulPic(0)), c.Foul);
        EXPECT_EQ(t.Outside.Beeps, c.Foul ? std::vector<int>{0} : std::vector<int>{});
        // A foul locks the side out for 1000 from the press, and 0 stands for no lockout. The
        // stamp checked next is made for a foul just as for a good play.
        EXPECT_EQ(t.Record().FoulUntil[0], c.Foul ? t.Clock.Now() + 1000 : 0);
        EXPECT_EQ(t.Record().LastAction, t.Clock.Now());
    }
}

// Candy decides what a mouse press during a lockout does: at 0 it is dropped, at -1 it first lifts
// the foul and is then judged like any other press.
TEST(Input, ALockedOutMouseSideIsIgnoredUnlessForgiven) {
    for (std::int32_t candy : {0, -1}) {
        SCOPED_TRACE(candy);
        Input t(DeviceMouse, DevicePaso);
        t.Settings.Candy = candy;
        // Beep off silences the foul but must not suppress its mark or its lockout, which the rest
        // of the test depends on.
        t.Settings.Beep = 0;
        t.Prepare();
        ClickControl(t.Game, BaPic(1), LeftButton);  // the 9: a foul
        ASSERT_TRUE(t.Scene.IsShown(FoulPic(0)));
        EXPECT_TRUE(t.Outside.Beeps.empty()) << "Beep off";
        const Tick until = t.Record().FoulUntil[0];
        // 100 is well inside the lockout of 1000, so the next press does meet a locked-out side.
        t.Clock.Advance(100);
        // The 5 would fit the 4, so nothing but the lockout can keep it in its slot.
        ClickControl(t.Game, BaPic(0), LeftButton);
        if (candy == 0) {
            EXPECT_EQ(t.Record().FieldCard[0][0], Spade(5)) << "ignored";
            EXPECT_EQ(t.Record().FoulUntil[0], until) << "not extended";
        } else {
            EXPECT_EQ(t.Record().FieldCard[0][0], NoCard) << "played after the mark was lifted";
            EXPECT_EQ(t.Record().FoulUntil[0], 0);
            EXPECT_FALSE(t.Scene.IsShown(FoulPic(0)));
        }
    }
}

// Neither side is at the mouse here, so both clicks may change LastAction and nothing else.
// Comparing whole records catches a change in any other field as well.
TEST(Input, PressesOnlyReachTheirOwnSidesDevice) {
    Input t(DeviceKeybd, DevicePaso);
    t.Prepare();
    const Match before = t.Game.Record;
    ClickControl(t.Game, BaPic(0), LeftButton);  // keyboard side: stamp only
    ClickControl(t.Game, BaPic(4), LeftButton);  // computer side: stamp only
    Match expected = before;
    expected.LastAction = t.Clock.Now();
    EXPECT_EQ(t.Game.Record, expected);
    // The centre piles, the signal, marks and pictures do not even stamp.
    t.Clock.Advance(10);
    // The clock has moved on by 10 since the last stamp, so a stamp from any of these controls
    // would make the record differ from the expected one. The -1 stands for no control at all.
    for (int c : {DaiPic(0), SigBackPic, FoulPic(0), GoTePic(0), TitlePic, MsgWinPic, -1}) {
        ClickControl(t.Game, c, LeftButton);
    }
    EXPECT_EQ(t.Game.Record, expected);
}

// A click (control and button) or a key as the board window reports it.
struct BoardInput {
    int Control = -1;  // a click when not -1, else the key
    int Button = 0;
    // Empty for a click and also for a key that came without a code; Control is what tells the two
    // apart.
    std::optional<std::int32_t> Key;
};
BoardInput Click(int control, int button) {
    return {control, button, std::nullopt};
}
BoardInput Key(std::optional<std::int32_t> code) {
    return {-1, 0, code};
}

// Leaves Press at its defaults, which does no harm because the test compares presses only for the
// Field kind.
BoardCommand Only(BoardCommand::Kind what) {
    BoardCommand command;
    command.What = what;
    return command;
}
// Uses the engine's own LocalPress to fill the expected press. What makes a press local, no remote
// mark and no piles seen, is therefore checked against fixed values in the test and not against
// this result.
BoardCommand Field(FieldSpot spot, CardCode seen, PileChoice aim, PressDevice device) {
    BoardCommand command = Only(BoardCommand::Kind::Field);
    command.Press = LocalPress(spot, seen, aim, device);
    return command;
}

// The one rule the board window, the host's link and the guest's link press by, on a board
// whose seats are all its own and on one whose upper seat is played from another machine, as
// a guest's board is.
TEST(Input, AClickOrAKeyComesToTheCommandOfTheSeatThatPlaysIt) {
    using Kind = BoardCommand::Kind;
    constexpr std::int32_t mouse = DeviceMouse, keys = DeviceKeybd;
    // On the key table the fixture starts with, the semicolon is slot 3 of the lower seat, which
    // Prepare leaves empty. S belongs to the upper seat, which is at the mouse in the case that
    // presses it.
    constexpr std::int32_t keyS = 83, keySemicolon = 186;
    constexpr PressDevice byMouse = PressDevice::Mouse, byKeys = PressDevice::Keys;
    // A command is only looked up here, never carried out, so an input can be checked without
    // playing a card. UpperRemote turns the same devices into a board on which the upper seat is
    // pressed for elsewhere.
    struct Case {
        const char* Name;
        std::array<std::int32_t, 2> Devices;
        bool UpperRemote;
        BoardInput Made;
        BoardCommand Expected;
    } const cases[] = {
        {"the left button aims left under Right",
         {keys, mouse},
         false,
         Click(BaPic(4), LeftButton),
         Field({1, 0}, Heart(3), PileChoice::Left, byMouse)},
        {"any other button aims right",
         {keys, mouse},
         false,
         Click(BaPic(4), MiddleButton),
         Field({1, 0}, Heart(3), PileChoice::Right, byMouse)},
        {"a keyboard seat's card clicked is a stamp",
         {keys, mouse},
         false,
         Click(BaPic(1), LeftButton),
         Only(Kind::Stamp)},
        {"a person's hand pile is the isse",
         {keys, mouse},
         false,
         Click(TePic(3), RightButton),
         Only(Kind::Isse)},
        {"the computer's hand count is a stamp",
         {mouse, DevicePaso},
         false,
         Click(TeTxt(1), LeftButton),
         Only(Kind::Stamp)},
        {"the centre piles take nothing",
         {keys, mouse},
         false,
         Click(DaiPic(0), LeftButton),
         Only(Kind::Nothing)},
        {"a slot key presses the card shown",
         {keys, mouse},
         false,
         Key(KeyJ),
         Field({0, 0}, Spade(5), PileChoice::Either, byKeys)},
        {"a slot key over an empty slot still names it",
         {keys, mouse},
         false,
         Key(keySemicolon),
         Field({0, 3}, NoCard, PileChoice::Either, byKeys)},
        {"the upper seat's key, which the lower seat has not",
         {keys, keys},
         false,
         Key(KeyA),
         Field({1, 0}, Heart(3), PileChoice::Either, byKeys)},
        {"a mouse seat's key is a stamp", {keys, mouse}, false, Key(keyS), Only(Kind::Stamp)},
        {"the isse key", {keys, mouse}, false, Key(KeyReturn), Only(Kind::Isse)},
        {"a key without a code is a stamp",
         {keys, mouse},
         false,
         Key(std::nullopt),
         Only(Kind::Stamp)},
        {"far upper seat: the own card",
         {mouse, mouse},
         true,
         Click(BaPic(0), RightButton),
         Field({0, 0}, Spade(5), PileChoice::Right, byMouse)},
        {"far upper seat: its card is a stamp",
         {mouse, mouse},
         true,
         Click(BaPic(4), LeftButton),
         Only(Kind::Stamp)},
        {"far upper seat: its hand is a stamp",
         {mouse, mouse},
         true,
         Click(TePic(2), LeftButton),
         Only(Kind::Stamp)},
        {"far upper seat: the own hand is the isse",
         {keys, mouse},
         true,
         Click(TePic(1), LeftButton),
         Only(Kind::Isse)},
        {"far upper seat: its keys are a stamp", {mouse, keys}, true, Key(KeyA), Only(Kind::Stamp)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Input t(c.Devices[0], c.Devices[1]);
        // Fixes the meaning of the buttons for the whole table: left aims at the left pile and the
        // others at the right one. Keys carry no aim and are expected as Either.
        t.Settings.Right = -1;
        t.Prepare();
        Presser presser = PresserAt(t.Game);
        // Only the presser is told that the upper seat is remote; the table keeps its local
        // devices. The stamps expected in the far seat cases must therefore come from the
        // presser's flag.
        presser.Remote[1] = c.UpperRemote;
        const BoardCommand command = c.Made.Control >= 0
                                         ? CommandForClick(presser, c.Made.Control, c.Made.Button)
                                         : CommandForKey(presser, c.Made.Key);
        EXPECT_EQ(command.What, c.Expected.What);
        // The other kinds carry no press worth comparing, so their Press is left unread.
        if (c.Expected.What == Kind::Field) {
            const FieldPress& made = command.Press;
            const FieldPress& expected = c.Expected.Press;
            EXPECT_EQ(made.Side, expected.Side);
            EXPECT_EQ(made.Slot, expected.Slot);
            EXPECT_EQ(made.SeenCard, expected.SeenCard);
            EXPECT_EQ(made.Aim, expected.Aim);
            EXPECT_EQ(made.Device, expected.Device);
            EXPECT_FALSE(made.FromRemote);
            // A local press is made on the board as it stands, so it carries no picture of the
            // piles that could excuse a failed play.
            EXPECT_FALSE(made.SeenPiles);
        }
    }
}

// The cards are dealt but play has not begun. The devices are chosen so that each input would act
// during play: the upper seat has the mouse for its card and hand pile, the lower one has J and
// the isse key.
TEST(Input, NothingActsOutsidePlay) {
    Input t(DeviceKeybd, DeviceMouse);
    t.Deal({});
    const Match before = t.Game.Record;
    ClickControl(t.Game, BaPic(4), LeftButton);
    ClickControl(t.Game, TePic(2), LeftButton);
    PressKeyCode(t.Game, KeyJ);
    PressKeyCode(t.Game, KeyReturn);
    EXPECT_EQ(t.Game.Record, before);
    EXPECT_TRUE(t.Outside.Beeps.empty());
}

// The search goes through the keyboard seats, lower side first, and through each side's slots in
// rising order, and it stops at the first slot with the key. That slot alone decides, even if a
// later one would have given a legal play.
TEST(Input, KeysFindTheFirstMatchingSlotLowerSideFirst) {
    struct Case {
        const char* Name;
        std::array<std::int32_t, 2> Devices;
        std::array<std::int32_t, 4> LowerKeys, UpperKeys;
        std::int32_t Key;
        // Only slot 0 of each side holds a card that can be played, the lower 5 and the upper 3,
        // so these two flags cover any play the key can cause.
        bool LowerSlot0Played, UpperSlot0Played, Foul;
    } const cases[] = {
        {"lower side's key",
         {DeviceKeybd, DeviceKeybd},
         {KeyJ, 75, 76, 186},
         {KeyA, 83, 68, 70},
         KeyJ,
         true,
         false,
         false},
        {"upper side's key",
         {DeviceKeybd, DeviceKeybd},
         {KeyJ, 75, 76, 186},
         {KeyA, 83, 68, 70},
         KeyA,
         false,
         true,
         false},
        {"shared key goes to the lower side",
         {DeviceKeybd, DeviceKeybd},
         {KeyX, 75, 76, 186},
         {KeyX, 83, 68, 70},
         KeyX,
         true,
         false,
         false},
        {"a mouse side's keys do nothing",
         {DeviceMouse, DeviceKeybd},
         {KeyX, 75, 76, 186},
         {KeyX, 83, 68, 70},
         KeyX,
         false,
         true,
         false},
        {"two slots: the lower-numbered",
         {DeviceKeybd, DevicePaso},
         {KeyX, KeyX, 76, 186},
         {65, 83, 68, 70},
         KeyX,
         true,
         false,
         false},
        {"the 9 under the key is a foul",
         {DeviceKeybd, DevicePaso},
         {75, KeyX, 76, 186},
         {65, 83, 68, 70},
         KeyX,
         false,
         false,
         true},
        {"empty slot first: ignored",
         {DeviceKeybd, DeviceKeybd},
         {75, 76, 186, KeyX},
         {KeyX, 83, 68, 70},
         KeyX,
         false,
         false,
         false},
        {"the isse key wins over a slot key",
         {DeviceKeybd, DevicePaso},
         {KeyReturn, 75, 76, 186},
         {65, 83, 68, 70},
         KeyReturn,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Input t(c.Devices[0], c.Devices[1]);
        // Replaces both sides' keys, so a case can put one key into two slots, or on both sides.
        // With X in the lower slots 0 and 1, the 5 is played and the 9 beside it causes no foul.
        t.Settings.KeyCode = {c.LowerKeys, c.UpperKeys};
        t.Prepare();
        PressKeyCode(t.Game, c.Key);
        EXPECT_EQ(t.Record().FieldCard[0][0] == NoCard, c.LowerSlot0Played);
        // In the empty slot case X names the lower slot 3 and the upper slot 0. The press ends at
        // the empty lower slot and is not handed on, so the upper 3 stays where it is.
        EXPECT_EQ(t.Record().FieldCard[1][0] == NoCard, c.UpperSlot0Played);
        EXPECT_EQ(t.Scene.IsShown(FoulPic(0)), c.Foul);
        // The stamp does not depend on the outcome: an ignored key and a foul count as activity
        // just as a played card does.
        EXPECT_EQ(t.Record().LastAction, t.Clock.Now());
    }
}

// Stamp is what such a key comes to. Before play it must change nothing, and during play it may
// move LastAction and leave every other field alone.
TEST(Input, AKeyWithoutCodeOnlyStampsDuringPlay) {
    Input t(DeviceKeybd, DevicePaso);
    t.Deal({});
    const Match dealt = t.Game.Record;
    Stamp(t.Game);
    EXPECT_EQ(t.Game.Record, dealt);
    t.Prepare();
    Match expected = t.Game.Record;
    expected.LastAction = t.Clock.Now();
    Stamp(t.Game);
    EXPECT_EQ(t.Game.Record, expected);
}

// Candy forgives mouse seats only. With the same setting that lifts a mouse side's foul, a
// keyboard side has to wait its lockout out.
TEST(Input, KeyboardSidesAreLockedOutWhatCandySays) {
    Input t(DeviceKeybd, DevicePaso);
    t.Settings.Candy = -1;
    t.Prepare();
    PressKeyCode(t.Game, 75);  // slot 1, the 9
    ASSERT_TRUE(t.Scene.IsShown(FoulPic(0)));
    // J holds the 5, which fits the 4, so this key would be a legal play if the side were not
    // locked out.
    PressKeyCode(t.Game, KeyJ);
    EXPECT_EQ(t.Record().FieldCard[0][0], Spade(5));
    EXPECT_EQ(t.Outside.Beeps, std::vector<int>{0}) << "a locked-out key is ignored silently";
}

// With two people at one machine, an isse input from either of them speaks for both. It is refused
// with a single beep while a card can still be played, and a refusal is no foul.
TEST(Input, IsseDeclaresForEveryHumanSideWithHandCards) {
    Input t(DeviceMouse, DeviceKeybd);
    t.Prepare();
    // Not a stalemate: the isse input only beeps.
    ClickControl(t.Game, TePic(1), LeftButton);
    EXPECT_EQ(t.Outside.Beeps, std::vector<int>{0});
    EXPECT_FALSE(t.Scene.IsShown(FoulPic(0)));
    EXPECT_EQ(t.Record().FlipChoice, (std::array<Flip, 2>{FlipNone, FlipNone}));
    // Lock the board: one input declares for both humans and starts the countdown.
    t.SetPosition(
        {{{Spade(9), Spade(9), Spade(9), Spade(9)}, {Heart(9), Heart(9), Heart(9), Heart(9)}}},
        {Spade(4), Spade(12)}, {10, 10});
    // The click is on the upper side's hand count, yet the lower side declares too. No 9 goes on
    // the 4 or the 12, and both sides have hand cards, so each choice becomes a flip from the
    // hand.
    ClickControl(t.Game, TeTxt(1), RightButton);
    EXPECT_EQ(t.Record().FlipChoice, (std::array<Flip, 2>{FlipFromHand, FlipFromHand}));
    // Both choices are set by the one input, so there is nobody left to wait for and the countdown
    // starts within it.
    EXPECT_EQ(t.Record().State, StateCountdown);
    // Still the one beep from the refused call; a declaration that is accepted makes no sound of
    // its own.
    EXPECT_EQ(t.Outside.Beeps, std::vector<int>{0});
}

// The pile belongs to a computer seat, so the click is no isse: had it been one, the playable 5
// would have led to a refusal and a beep.
TEST(Input, APressOnTheComputersPileOnlyStamps) {
    Input t(DeviceMouse, DevicePaso);
    t.Prepare();
    ClickControl(t.Game, TePic(3), LeftButton);
    EXPECT_TRUE(t.Outside.Beeps.empty());
    EXPECT_EQ(t.Record().LastAction, t.Clock.Now());
}

// A failed result sound opens a box, and its nested event loop delivers the clock, presses,
// keys and menu commands while the winning play is still inside the engine. All of them are
// dropped: the win is shown, sounded, counted and saved once, and the computer, whose card
// would fit by then, plays nothing after the result.
TEST(Input, AWinningPlayEndsTheMatchOnceWhileItsSoundBoxIsOpen) {
    for (const std::int32_t device : {DeviceMouse, DeviceKeybd}) {
        SCOPED_TRACE(device == DeviceMouse ? "by mouse" : "by key");
        Input t(device, DevicePaso);
        t.Prepare();
        // The lower side's last card, the 5, goes onto the 4; the computer's 6 fits it then.
        t.SetPosition({{{Spade(5), 0, 0, 0}, {Heart(6), Heart(9), Heart(9), Heart(9)}}},
                      {Spade(4), Spade(12)}, {0, 10});
        // Makes the computer's move due already, so the clock tick inside the box would play its 6
        // onto the 5 if the match were still open.
        t.Game.Record.ThinkDue[1] = 0;
        t.Outside.Sounds.clear();
        int boxes = 0;
        t.Outside.OnSound = [&](GameSound) {
            // A second sound would enter this hook again. Returning here keeps that from nesting
            // without end, while the count still rises and fails the check for exactly one box.
            if (++boxes > 1) {
                return;
            }
            // Taken inside the hook, so it already holds what the winning play has done to the
            // record; from here on nothing may change until the box closes.
            const Match before = t.Game.Record;
            const std::vector<int> beeps = t.Outside.Beeps;
            t.Clock.Advance(800);
            MasterClockTick(t.Game);
            // A card and a hand pile, the isse key and a slot key, a bare stamp, then stop and
            // start: each way in is tried, since a single one left open could alter or restart the
            // finished match.
            ClickControl(t.Game, BaPic(4), LeftButton);
            ClickControl(t.Game, TePic(0), LeftButton);
            PressKeyCode(t.Game, KeyReturn);
            PressKeyCode(t.Game, KeyJ);
            Stamp(t.Game);
            StopGame(t.Game);
            StartGame(t.Game);
            EXPECT_EQ(t.Game.Record, before);
            EXPECT_EQ(t.Outside.Beeps, beeps);
            // Stopping is dropped like the rest, so the match clock is still on while the box is
            // open.
            EXPECT_TRUE(t.Outside.ClockOn);
        };
        if (device == DeviceMouse) {
            ClickControl(t.Game, BaPic(0), LeftButton);
        } else {
            PressKeyCode(t.Game, KeyJ);
        }
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(t.Outside.Sounds, std::vector<GameSound>{GameSound::Win});
        // One win, no loss and one save show that the result was counted once, although the clock
        // and the commands ran again in the middle of counting it.
        EXPECT_EQ(CurrentTally(t.Settings).Win, 1);
        EXPECT_EQ(CurrentTally(t.Settings).Lose, 0);
        EXPECT_EQ(t.Outside.ScoreSaves, 1);
        EXPECT_EQ(t.Record().State, StateIdle);
        // The 5 is still on top and the 6 still in its slot, so the computer played nothing either
        // during the box or after it.
        EXPECT_EQ(t.Record().PileTop[0], Spade(5));
        EXPECT_EQ(t.Record().FieldCard[1][0], Heart(6));
        EXPECT_TRUE(t.Scene.IsShown(MsgWinPic));
    }
}

// A side without hand cards cannot flip from its hand, so a press on one of its field cards at a
// stalemate names that card for the flip instead of being judged as a play.
TEST(Input, WithoutHandCardsAFieldCardDeclaresUnderWhole) {
    Input t(DeviceMouse, DevicePaso);
    t.Prepare();
    t.SetPosition({{{Spade(9), 0, Spade(9), 0}, {Heart(9), Heart(9), Heart(9), Heart(9)}}},
                  {Spade(4), Spade(12)}, {0, 10});
    // The isse key finds no human with hand cards: a beep, no declaration.
    PressKeyCode(t.Game, KeyReturn);
    EXPECT_EQ(t.Outside.Beeps, std::vector<int>{0});
    ClickControl(t.Game, BaPic(2), LeftButton);
    // Slot 2 is the one that was clicked. The computer has ten hand cards, and its flip from the
    // hand is settled along with the press, which lets the countdown start at once.
    EXPECT_EQ(t.Record().FlipChoice, (std::array<Flip, 2>{FlipSlot(2), FlipFromHand}));
    EXPECT_EQ(t.Record().State, StateCountdown);
    EXPECT_FALSE(t.Scene.IsShown(FoulPic(0)));
    EXPECT_EQ(t.Outside.Beeps, std::vector<int>{0});
}

// The door on a table whose upper seat is a person on another machine: this machine's upper
// device stays the computer, as its settings file holds it.
struct RemoteUpper : Input {
    // The remote flag has to outweigh the device: going by DevicePaso alone, the upper seat would
    // be the computer's.
    RemoteUpper() : Input(DeviceMouse, DevicePaso) { Game.Remote[1] = true; }
    // The lower 5 fits the left pile (a 4), its 9 nowhere; the upper 3 fits the left pile,
    // its 8 nowhere.
    void Prepare() {
        // The base version brings the table into play, clears the beeps and moves the clock; only
        // the cards are then laid again, to give the upper side an 8 that fouls. This Prepare
        // hides the base one, so it is chosen by the type of the variable.
        Input::Prepare();
        SetPosition({{{Spade(5), Spade(9), Spade(5), 0}, {Heart(3), Heart(8), 0, 0}}},
                    {Spade(4), Spade(12)}, {10, 10});
    }
};

// Without seenPiles the press is judged by the piles as they are now. With them, a card that no
// longer fits may be excused by the piles its player was looking at.
FieldPress Press(int side, int slot, CardCode seen, PileChoice aim, PressDevice device,
                 bool fromRemote, std::optional<std::array<CardCode, 2>> seenPiles = {}) {
    FieldPress press;
    press.Side = side;
    press.Slot = slot;
    press.SeenCard = seen;
    press.Aim = aim;
    press.Device = device;
    press.FromRemote = fromRemote;
    press.SeenPiles = seenPiles;
    return press;
}

// A press first has to come from the machine its seat belongs to and name the card still in the
// slot. A card that does not fit now is Missed, without foul or beep, if it fitted the aimed pile
// as seen: 8 on a seen 9 is excused, but the same 8 aimed right at the 12 is a foul.
TEST(FrontDoor, APressComesToWhatTheCardAndThePictureItWasMadeOnSay) {
    using Piles = std::array<CardCode, 2>;
    constexpr PileChoice either = PileChoice::Either;
    constexpr PileChoice left = PileChoice::Left;
    constexpr PileChoice right = PileChoice::Right;
    constexpr PressDevice mouse = PressDevice::Mouse;
    constexpr PressDevice keys = PressDevice::Keys;
    struct Case {
        const char* Name;
        FieldPress Made;
        bool LockedOut;  // the side is under a foul when it presses
        PressOutcome Outcome;
        // Whether the foul mark stands after the press. It is true for a new foul, and also for a
        // lockout that was there before and has not been lifted.
        bool FoulAfter;
        std::vector<int> Beeps;
    } const cases[] = {
        {"a local card that fits is played",
         Press(0, 0, Spade(5), either, mouse, false),
         false,
         PressOutcome::Played,
         false,
         {}},
        {"a local card that fits nowhere is a foul",
         Press(0, 1, Spade(9), either, mouse, false),
         false,
         PressOutcome::Fouled,
         true,
         {0}},
        {"a remote card goes onto the pile it aims at",
         Press(1, 0, Heart(3), left, mouse, true),
         false,
         PressOutcome::Played,
         false,
         {}},
        {"a remote card aimed at a pile it does not fit is a foul",
         Press(1, 0, Heart(3), right, mouse, true),
         false,
         PressOutcome::Fouled,
         true,
         {1}},
        {"a remote press on a card that has gone is ignored",
         Press(1, 0, Heart(9), either, mouse, true),
         false,
         PressOutcome::Ignored,
         false,
         {}},
        {"a remote press on a slot emptied since is ignored",
         Press(1, 2, Heart(5), either, mouse, true),
         false,
         PressOutcome::Ignored,
         false,
         {}},
        {"stale: the card fitted the aimed pile as it was seen",
         Press(1, 1, Heart(8), left, mouse, true, Piles{Spade(9), Spade(12)}),
         false,
         PressOutcome::Missed,
         false,
         {}},
        {"stale: the card fitted one of the piles seen, aimed at either",
         Press(1, 1, Heart(8), either, keys, true, Piles{Spade(12), Heart(7)}),
         false,
         PressOutcome::Missed,
         false,
         {}},
        {"stale: the card fitted only the pile it was not aimed at",
         Press(1, 1, Heart(8), right, mouse, true, Piles{Spade(9), Spade(12)}),
         false,
         PressOutcome::Fouled,
         true,
         {1}},
        {"stale: the card fitted no pile seen",
         Press(1, 1, Heart(8), either, mouse, true, Piles{Spade(2), Spade(12)}),
         false,
         PressOutcome::Fouled,
         true,
         {1}},
        {"the picture showed the piles as they are: a foul",
         Press(1, 1, Heart(8), either, mouse, true, Piles{Spade(4), Spade(12)}),
         false,
         PressOutcome::Fouled,
         true,
         {1}},
        {"a local press on an old picture is forgiven alike",
         Press(0, 1, Spade(9), either, mouse, false, Piles{Spade(10), Spade(12)}),
         false,
         PressOutcome::Missed,
         false,
         {}},
        {"this machine does not press for the remote seat",
         Press(1, 0, Heart(3), either, mouse, false),
         false,
         PressOutcome::Ignored,
         false,
         {}},
        {"a remote press for a local seat counts for nothing",
         Press(0, 0, Spade(5), either, mouse, true),
         false,
         PressOutcome::Ignored,
         false,
         {}},
        {"a locked-out remote side's keys wait",
         Press(1, 0, Heart(3), either, keys, true),
         true,
         PressOutcome::Ignored,
         true,
         {}},
        {"a locked-out remote side's mouse is forgiven under Candy",
         Press(1, 0, Heart(3), left, mouse, true),
         true,
         PressOutcome::Played,
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RemoteUpper t;
        t.Prepare();
        const int side = c.Made.Side;
        // Puts the side under a foul that has 500 still to run, so the press falls inside the
        // lockout. Keys must wait for its end, while the mouse press lifts it and plays.
        if (c.LockedOut) {
            ShowFoulMark(t.Game, side);
            t.Game.Record.FoulUntil[At(side)] = t.Clock.Now() + 500;
        }
        const Match before = t.Game.Record;
        EXPECT_EQ(PressFieldCard(t.Game, c.Made), c.Outcome);
        const bool played = c.Outcome == PressOutcome::Played;
        EXPECT_EQ(t.Record().FieldCard[At(side)][At(c.Made.Slot)],
                  played ? NoCard : before.FieldCard[At(side)][At(c.Made.Slot)]);
        // The piles change exactly when the press was played, so neither a miss nor a foul may put
        // the card down.
        EXPECT_EQ(t.Record().PileTop != before.PileTop, played);
        EXPECT_EQ(t.Scene.IsShown(FoulPic(side)), c.FoulAfter);
        // The flag in the record and the mark in the scene must agree, or the board would show a
        // lockout the engine does not keep.
        EXPECT_EQ(t.Record().Fouled[At(side)], c.FoulAfter);
        EXPECT_EQ(t.Outside.Beeps, c.Beeps);
        EXPECT_EQ(t.Record().LastAction, t.Clock.Now()) << "every press during play stamps";
        // Presses for the remote seat leave the device settings alone, so the upper side is still
        // the computer in this machine's own settings.
        EXPECT_EQ(t.Settings.Device, (std::array<std::int32_t, 2>{DeviceMouse, DevicePaso}));
    }
}

// The 9 fits neither the 4 nor the 12 but would fit the 8 on the picture sent with it. Judged as a
// play it would be Missed; the stalemate is considered first and makes it a declaration.
TEST(FrontDoor, AtAStalemateARemotePressOnAFieldCardDeclaresIt) {
    RemoteUpper t;
    t.Prepare();
    t.SetPosition({{{Spade(9), Spade(9), Spade(9), Spade(9)}, {Heart(9), 0, Heart(9), 0}}},
                  {Spade(4), Spade(12)}, {10, 0});
    // Seen on an old picture, too: a declaration is no failed play.
    EXPECT_EQ(PressFieldCard(t.Game, Press(1, 2, Heart(9), PileChoice::Either, PressDevice::Mouse,
                                           true, std::array<CardCode, 2>{Heart(8), Spade(12)})),
              PressOutcome::Declared);
    // The press settles both choices, slot 2 for the upper side, which has no hand cards, and the
    // hand for the lower side, which has ten. The countdown therefore starts without a call from
    // the lower side.
    EXPECT_EQ(t.Record().FlipChoice, (std::array<Flip, 2>{FlipFromHand, FlipSlot(2)}));
    EXPECT_EQ(t.Record().State, StateCountdown);
    EXPECT_FALSE(t.Scene.IsShown(FoulPic(1)));
    EXPECT_TRUE(t.Outside.Beeps.empty());
}

TEST(FrontDoor, OutsidePlayOrOffTheBoardAPressIsIgnoredUnstamped) {
    RemoteUpper t;
    t.Deal({});
    const Match dealt = t.Game.Record;
    // Names the card that really lies in the slot, so the press cannot be turned away for a card
    // that has gone; only the state of the match is left as a reason.
    EXPECT_EQ(PressFieldCard(t.Game, Press(1, 0, t.Record().FieldCard[1][0], PileChoice::Either,
                                           PressDevice::Mouse, true)),
              PressOutcome::Ignored);
    EXPECT_EQ(CallIsse(t.Game, 1), PressOutcome::Ignored);
    EXPECT_EQ(CallLocalIsse(t.Game), PressOutcome::Ignored);
    t.Prepare();
    const Match playing = t.Game.Record;
    // Sides run from 0 to 1 and slots from 0 to 3. These pairs step just outside at each end, and
    // they must be refused before they are used as an index.
    for (const auto& [side, slot] : {std::pair{2, 0}, {-1, 0}, {1, 4}, {0, -1}}) {
        EXPECT_EQ(PressFieldCard(t.Game, Press(side, slot, Heart(3), PileChoice::Either,
                                               PressDevice::Mouse, true)),
                  PressOutcome::Ignored);
    }
    EXPECT_EQ(CallIsse(t.Game, 2), PressOutcome::Ignored);
    // Prepare moved the clock after the last stamp, so equality here also proves that none of the
    // presses off the board was stamped.
    EXPECT_EQ(t.Game.Record, playing);
    EXPECT_NE(dealt, playing);
}

// Each person calls isse for themselves: this machine's isse never declares for the remote
// seat, and the countdown waits for both, in either order.
TEST(FrontDoor, EachPersonCallsIsseForTheirOwnSeat) {
    for (const bool localFirst : {true, false}) {
        SCOPED_TRACE(localFirst ? "this machine first" : "the remote person first");
        RemoteUpper t;
        t.Prepare();
        // Neither a 5 nor a 9 is next to a 12, so nothing can be played. Both sides hold five more
        // cards, so each can answer with a flip from the hand.
        const std::array<CardCode, 4> stuck = {Spade(5), Heart(5), Spade(9), Heart(9)};
        t.SetPosition({stuck, stuck}, {Spade(12), Heart(12)}, {5, 5});
        t.Game.Record.LastAction = t.Clock.Now();
        // The stalemate is noticed only after the board has been quiet for the Lock time. Setting
        // LastAction to now starts that wait afresh, and the extra 50 carries the tick past its
        // end.
        t.Tick(CurrentTimes(t.Settings).Lock + 50);
        ASSERT_TRUE(t.Record().StalemateSeen);
        EXPECT_TRUE(t.Scene.IsShown(GoTePic(0)));
        EXPECT_TRUE(t.Scene.IsShown(GoTePic(1))) << "the remote seat is asked too";
        const int first = localFirst ? 0 : 1;
        EXPECT_EQ(localFirst ? CallLocalIsse(t.Game) : CallIsse(t.Game, 1), PressOutcome::Declared);
        // The first call sets its caller's choice and takes away that side's prompt only. The
        // other prompt stays up and the match stays in play until the second call.
        EXPECT_EQ(t.Record().FlipChoice[At(first)], FlipFromHand);
        EXPECT_EQ(t.Record().FlipChoice[At(OtherSide(first))], FlipNone);
        EXPECT_FALSE(t.Scene.IsShown(GoTePic(first)));
        EXPECT_TRUE(t.Scene.IsShown(GoTePic(OtherSide(first))));
        EXPECT_EQ(t.Record().State, StatePlaying);
        EXPECT_EQ(localFirst ? CallIsse(t.Game, 1) : CallLocalIsse(t.Game), PressOutcome::Declared);
        EXPECT_EQ(t.Record().FlipChoice, (std::array<Flip, 2>{FlipFromHand, FlipFromHand}));
        EXPECT_EQ(t.Record().State, StateCountdown);
        EXPECT_TRUE(t.Outside.Beeps.empty());
    }
}

// This machine's Beep setting is for its own people; the remote person's machine applies
// its own, so their beep always goes out, carrying their side.
TEST(FrontDoor, ALocalSeatBeepsByThisMachinesFlagARemoteSeatAlways) {
    // The action is kept as a function because it has to run on a new table for each Beep value; a
    // table that already has a foul on it would answer differently.
    struct Action {
        const char* Name;
        std::function<PressOutcome(Table&)> Run;
        PressOutcome Outcome;
        // The side the beep must carry, which also decides whether this machine's Beep setting
        // applies to it.
        int Side;
    };
    const Action actions[] = {
        {"a local foul",
         [](Table& g) {
             return PressFieldCard(
                 g, Press(0, 1, Spade(9), PileChoice::Either, PressDevice::Mouse, false));
         },
         PressOutcome::Fouled, 0},
        {"a remote foul",
         [](Table& g) {
             return PressFieldCard(
                 g, Press(1, 1, Heart(8), PileChoice::Either, PressDevice::Keys, true));
         },
         PressOutcome::Fouled, 1},
        {"a local isse with nothing to declare", [](Table& g) { return CallLocalIsse(g); },
         PressOutcome::Refused, 0},
        {"a remote isse with nothing to declare", [](Table& g) { return CallIsse(g, 1); },
         PressOutcome::Refused, 1},
    };
    for (const std::int32_t beep : {FlagOn, FlagOff}) {
        for (const Action& a : actions) {
            SCOPED_TRACE(::testing::Message() << a.Name << ", Beep " << beep);
            RemoteUpper t;
            t.Settings.Beep = beep;
            t.Prepare();
            EXPECT_EQ(a.Run(t.Game), a.Outcome);
            // Only a local beep with the flag off is silent. Of the eight runs, the local foul and
            // the local isse under FlagOff are the two that must leave the list empty.
            const bool heard = a.Side == 1 || beep == FlagOn;
            EXPECT_EQ(t.Outside.Beeps, heard ? std::vector<int>{a.Side} : std::vector<int>{});
        }
    }
}

TEST(Seats, TheComputerNeverPlaysForARemoteSeat) {
    RemoteUpper t;
    t.Prepare();
    // A computer seat would be due to move at once. With the 3 fitting the 4 throughout, forty
    // ticks without a move show that the remote flag keeps the computer out.
    t.Game.Record.ThinkDue[1] = 0;
    for (int i = 0; i < 40; ++i) {
        t.Tick();
    }
    EXPECT_EQ(t.Record().FieldCard[1][0], Heart(3)) << "its 3 fits the left pile all along";
    EXPECT_EQ(t.Record().PileTop[0], Spade(4));
}

// Remote makes a seat a person's whatever its device says, and at the same time takes it away from
// the local mouse and keys. In the fourth row the upper device is the keyboard, yet the seat is
// neither a local person nor a local keys seat.
TEST(Seats, ARemoteSeatIsAPersonSeatThisMachineDoesNotPressFor) {
    struct Case {
        std::array<std::int32_t, 2> Devices;
        std::array<bool, 2> Remote;
        // Each pair holds the answers for the lower and the upper side. The last row gives the
        // lower side device 3, which counts as a local person although it is neither a mouse nor a
        // keys seat.
        std::array<bool, 2> Computer, Person, LocalPerson, LocalMouse, LocalKeys;
        int People;
    } const cases[] = {
        {{DeviceMouse, DevicePaso},
         {false, false},
         {false, true},
         {true, false},
         {true, false},
         {true, false},
         {false, false},
         1},
        {{DeviceMouse, DevicePaso},
         {false, true},
         {false, false},
         {true, true},
         {true, false},
         {true, false},
         {false, false},
         2},
        {{DeviceKeybd, DeviceMouse},
         {false, true},
         {false, false},
         {true, true},
         {true, false},
         {false, false},
         {true, false},
         2},
        {{DevicePaso, DeviceKeybd},
         {false, true},
         {true, false},
         {false, true},
         {false, false},
         {false, false},
         {false, false},
         1},
        {{3, DeviceKeybd},
         {false, false},
         {false, false},
         {true, true},
         {true, true},
         {false, false},
         {false, true},
         2},
    };
    for (const Case& c : cases) {
        // Nothing is dealt, because these answers come from the device settings and the remote
        // flags and need no match in progress.
        TestTable t;
        t.Settings.Device = c.Devices;
        t.Game.Remote = c.Remote;
        for (int side = 0; side < SideCount; ++side) {
            SCOPED_TRACE(::testing::Message() << "devices " << c.Devices[0] << "," << c.Devices[1]
                                              << " remote " << c.Remote[1] << " side " << side);
            EXPECT_EQ(IsComputerSeat(t.Game, side), c.Computer[At(side)]);
            EXPECT_EQ(IsPersonSeat(t.Game, side), c.Person[At(side)]);
            EXPECT_EQ(IsLocalPerson(t.Game, side), c.LocalPerson[At(side)]);
            EXPECT_EQ(IsLocalMouseSeat(t.Game, side), c.LocalMouse[At(side)]);
            EXPECT_EQ(IsLocalKeysSeat(t.Game, side), c.LocalKeys[At(side)]);
        }
        // Counts local and remote people alike, so a mouse seat facing a remote one gives 2, while
        // the same devices without the flag give 1.
        EXPECT_EQ(PersonSeatCount(t.Game), c.People);
    }
}

}  // namespace
}  // namespace zoruka
