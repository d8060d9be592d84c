#include "engine/match_commands.h"

#include <gtest/gtest.h>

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

constexpr std::int32_t KeyJ = 74, KeyA = 65, KeyReturn = 13, KeyX = 88;

struct Input : TestTable {
    Input(std::int32_t lower, std::int32_t upper) { Settings.Device = {lower, upper}; }
    // The lower side's 5 fits only the left pile (a 4), its 9 nowhere; the upper side's 3
    // fits only the left pile too.
    void Prepare() {
        DealAndPlay();
        SetPosition({{{Spade(5), Spade(9), Spade(5), 0}, {Heart(3), 0, 0, 0}}},
                    {Spade(4), Spade(12)}, {10, 10});
        Outside.Beeps.clear();
        Clock.Advance(10);
    }
    const Match& Record() const { return Game.Record; }
};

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
        ClickControl(t.Game, BaPic(0), c.Button);
        EXPECT_EQ(t.Record().FieldCard[0][0] == NoCard, c.Played);
        EXPECT_EQ(t.Scene.IsShown(FoulPic(0)), c.Foul);
        EXPECT_EQ(t.Outside.Beeps, c.Foul ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(t.Record().FoulUntil[0], c.Foul ? t.Clock.Now() + 1000 : 0);
        EXPECT_EQ(t.Record().LastAction, t.Clock.Now());
    }
}

TEST(Input, ALockedOutMouseSideIsIgnoredUnlessForgiven) {
    for (std::int32_t candy : {0, -1}) {
        SCOPED_TRACE(candy);
        Input t(DeviceMouse, DevicePaso);
        t.Settings.Candy = candy;
        t.Settings.Beep = 0;
        t.Prepare();
        ClickControl(t.Game, BaPic(1), LeftButton);  // the 9: a foul
        ASSERT_TRUE(t.Scene.IsShown(FoulPic(0)));
        EXPECT_TRUE(t.Outside.Beeps.empty()) << "Beep off";
        const Tick until = t.Record().FoulUntil[0];
        t.Clock.Advance(100);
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
    for (int c : {DaiPic(0), SigBackPic, FoulPic(0), GoTePic(0), TitlePic, MsgWinPic, -1}) {
        ClickControl(t.Game, c, LeftButton);
    }
    EXPECT_EQ(t.Game.Record, expected);
}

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

TEST(Input, KeysFindTheFirstMatchingSlotLowerSideFirst) {
    struct Case {
        const char* Name;
        std::array<std::int32_t, 2> Devices;
        std::array<std::int32_t, 4> LowerKeys, UpperKeys;
        std::int32_t Key;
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
        t.Settings.KeyCode = {c.LowerKeys, c.UpperKeys};
        t.Prepare();
        PressKeyCode(t.Game, c.Key);
        EXPECT_EQ(t.Record().FieldCard[0][0] == NoCard, c.LowerSlot0Played);
        EXPECT_EQ(t.Record().FieldCard[1][0] == NoCard, c.UpperSlot0Played);
        EXPECT_EQ(t.Scene.IsShown(FoulPic(0)), c.Foul);
        EXPECT_EQ(t.Record().LastAction, t.Clock.Now());
    }
}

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

TEST(Input, KeyboardSidesAreLockedOutWhatCandySays) {
    Input t(DeviceKeybd, DevicePaso);
    t.Settings.Candy = -1;
    t.Prepare();
    PressKeyCode(t.Game, 75);  // slot 1, the 9
    ASSERT_TRUE(t.Scene.IsShown(FoulPic(0)));
    PressKeyCode(t.Game, KeyJ);
    EXPECT_EQ(t.Record().FieldCard[0][0], Spade(5));
    EXPECT_EQ(t.Outside.Beeps, std::vector<int>{0}) << "a locked-out key is ignored silently";
}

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
    ClickControl(t.Game, TeTxt(1), RightButton);
    EXPECT_EQ(t.Record().FlipChoice, (std::array<Flip, 2>{FlipFromHand, FlipFromHand}));
    EXPECT_EQ(t.Record().State, StateCountdown);
    EXPECT_EQ(t.Outside.Beeps, std::vector<int>{0});
}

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
        t.Game.Record.ThinkDue[1] = 0;
        t.Outside.Sounds.clear();
        int boxes = 0;
        t.Outside.OnSound = [&](GameSound) {
            if (++boxes > 1) {
                return;
            }
            const Match before = t.Game.Record;
            const std::vector<int> beeps = t.Outside.Beeps;
            t.Clock.Advance(800);
            MasterClockTick(t.Game);
            ClickControl(t.Game, BaPic(4), LeftButton);
            ClickControl(t.Game, TePic(0), LeftButton);
            PressKeyCode(t.Game, KeyReturn);
            PressKeyCode(t.Game, KeyJ);
            Stamp(t.Game);
            StopGame(t.Game);
            StartGame(t.Game);
            EXPECT_EQ(t.Game.Record, before);
            EXPECT_EQ(t.Outside.Beeps, beeps);
            EXPECT_TRUE(t.Outside.ClockOn);
        };
        if (device == DeviceMouse) {
            ClickControl(t.Game, BaPic(0), LeftButton);
        } else {
            PressKeyCode(t.Game, KeyJ);
        }
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(t.Outside.Sounds, std::vector<GameSound>{GameSound::Win});
        EXPECT_EQ(CurrentTally(t.Settings).Win, 1);
        EXPECT_EQ(CurrentTally(t.Settings).Lose, 0);
        EXPECT_EQ(t.Outside.ScoreSaves, 1);
        EXPECT_EQ(t.Record().State, StateIdle);
        EXPECT_EQ(t.Record().PileTop[0], Spade(5));
        EXPECT_EQ(t.Record().FieldCard[1][0], Heart(6));
        EXPECT_TRUE(t.Scene.IsShown(MsgWinPic));
    }
}

TEST(Input, WithoutHandCardsAFieldCardDeclaresUnderWhole) {
    Input t(DeviceMouse, DevicePaso);
    t.Prepare();
    t.SetPosition({{{Spade(9), 0, Spade(9), 0}, {Heart(9), Heart(9), Heart(9), Heart(9)}}},
                  {Spade(4), Spade(12)}, {0, 10});
    // The isse key finds no human with hand cards: a beep, no declaration.
    PressKeyCode(t.Game, KeyReturn);
    EXPECT_EQ(t.Outside.Beeps, std::vector<int>{0});
    ClickControl(t.Game, BaPic(2), LeftButton);
    EXPECT_EQ(t.Record().FlipChoice, (std::array<Flip, 2>{FlipSlot(2), FlipFromHand}));
    EXPECT_EQ(t.Record().State, StateCountdown);
    EXPECT_FALSE(t.Scene.IsShown(FoulPic(0)));
    EXPECT_EQ(t.Outside.Beeps, std::vector<int>{0});
}

}  // namespace
}  // namespace zoruka
