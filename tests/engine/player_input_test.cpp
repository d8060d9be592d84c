#include "engine/player_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/stalemate.h"
#include "tests/engine/table_fixture.h"

namespace zoruka {
namespace {

using testing::Heart;
using testing::Spade;
using testing::TestTable;

constexpr std::int32_t kKeyJ = 74, kKeyA = 65, kKeyReturn = 13, kKeyX = 88;

struct Input : TestTable {
    Input(std::int32_t lower, std::int32_t upper) { settings.Device = {lower, upper}; }
    // The lower side's 5 fits only the left pile (a 4), its 9 nowhere; the upper side's 3
    // fits only the left pile too.
    void Prepare() {
        DealAndPlay();
        SetPosition({{{Spade(5), Spade(9), Spade(5), 0}, {Heart(3), 0, 0, 0}}},
                    {Spade(4), Spade(12)}, {10, 10});
        outside.beeps = 0;
        clock.Advance(10);
    }
    const Match& m() const { return table.match; }
};

TEST(Input, MousePlaysTheCardOntoThePileItsButtonNames) {
    struct Case {
        std::int32_t right;
        int button;
        bool played, foul;
    } const cases[] = {
        {0, kLeftButton, true, false},   {0, kRightButton, true, false},
        {-1, kLeftButton, true, false},  {-1, kRightButton, false, true},
        {1, kMiddleButton, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Right " << c.right << " button " << c.button);
        Input t(DeviceMouse, DevicePaso);
        t.settings.Right = c.right;
        t.Prepare();
        ControlPressed(t.table, BaPic(0), c.button);
        EXPECT_EQ(t.m().FieldCard[0][0] == kNoCard, c.played);
        EXPECT_EQ(t.scene.IsShown(FoulPic(0)), c.foul);
        EXPECT_EQ(t.outside.beeps, c.foul ? 1 : 0);
        EXPECT_EQ(t.m().FoulUntil[0], c.foul ? t.clock.Now() + 1000 : 0);
        EXPECT_EQ(t.m().LastAction, t.clock.Now());
    }
}

TEST(Input, ALockedOutMouseSideIsIgnoredUnlessForgiven) {
    for (std::int32_t candy : {0, -1}) {
        SCOPED_TRACE(candy);
        Input t(DeviceMouse, DevicePaso);
        t.settings.Candy = candy;
        t.settings.Beep = 0;
        t.Prepare();
        ControlPressed(t.table, BaPic(1), kLeftButton);  // the 9: a foul
        ASSERT_TRUE(t.scene.IsShown(FoulPic(0)));
        EXPECT_EQ(t.outside.beeps, 0) << "Beep off";
        const Tick until = t.m().FoulUntil[0];
        t.clock.Advance(100);
        ControlPressed(t.table, BaPic(0), kLeftButton);
        if (candy == 0) {
            EXPECT_EQ(t.m().FieldCard[0][0], Spade(5)) << "ignored";
            EXPECT_EQ(t.m().FoulUntil[0], until) << "not extended";
        } else {
            EXPECT_EQ(t.m().FieldCard[0][0], kNoCard) << "played after the mark was lifted";
            EXPECT_EQ(t.m().FoulUntil[0], 0);
            EXPECT_FALSE(t.scene.IsShown(FoulPic(0)));
        }
    }
}

TEST(Input, PressesOnlyReachTheirOwnSidesDevice) {
    Input t(DeviceKeybd, DevicePaso);
    t.Prepare();
    const Match before = t.table.match;
    ControlPressed(t.table, BaPic(0), kLeftButton);  // keyboard side: stamp only
    ControlPressed(t.table, BaPic(4), kLeftButton);  // computer side: stamp only
    Match expected = before;
    expected.LastAction = t.clock.Now();
    EXPECT_EQ(t.table.match, expected);
    // The centre piles, the signal, marks and pictures do not even stamp.
    t.clock.Advance(10);
    for (int c : {DaiPic(0), SigBackPic, FoulPic(0), GoTePic(0), TitlePic, MsgWinPic, -1}) {
        ControlPressed(t.table, c, kLeftButton);
    }
    EXPECT_EQ(t.table.match, expected);
}

TEST(Input, NothingActsOutsidePlay) {
    Input t(DeviceKeybd, DeviceMouse);
    t.Deal({});
    const Match before = t.table.match;
    ControlPressed(t.table, BaPic(4), kLeftButton);
    ControlPressed(t.table, TePic(2), kLeftButton);
    KeyPressed(t.table, kKeyJ);
    KeyPressed(t.table, kKeyReturn);
    EXPECT_EQ(t.table.match, before);
    EXPECT_EQ(t.outside.beeps, 0);
}

TEST(Input, KeysFindTheFirstMatchingSlotLowerSideFirst) {
    struct Case {
        const char* name;
        std::array<std::int32_t, 2> devices;
        std::array<std::int32_t, 4> lowerKeys, upperKeys;
        std::int32_t key;
        bool lowerSlot0Played, upperSlot0Played, foul;
    } const cases[] = {
        {"lower side's key",
         {DeviceKeybd, DeviceKeybd},
         {kKeyJ, 75, 76, 186},
         {kKeyA, 83, 68, 70},
         kKeyJ,
         true,
         false,
         false},
        {"upper side's key",
         {DeviceKeybd, DeviceKeybd},
         {kKeyJ, 75, 76, 186},
         {kKeyA, 83, 68, 70},
         kKeyA,
         false,
         true,
         false},
        {"shared key goes to the lower side",
         {DeviceKeybd, DeviceKeybd},
         {kKeyX, 75, 76, 186},
         {kKeyX, 83, 68, 70},
         kKeyX,
         true,
         false,
         false},
        {"a mouse side's keys do nothing",
         {DeviceMouse, DeviceKeybd},
         {kKeyX, 75, 76, 186},
         {kKeyX, 83, 68, 70},
         kKeyX,
         false,
         true,
         false},
        {"two slots: the lower-numbered",
         {DeviceKeybd, DevicePaso},
         {kKeyX, kKeyX, 76, 186},
         {65, 83, 68, 70},
         kKeyX,
         true,
         false,
         false},
        {"the 9 under the key is a foul",
         {DeviceKeybd, DevicePaso},
         {75, kKeyX, 76, 186},
         {65, 83, 68, 70},
         kKeyX,
         false,
         false,
         true},
        {"empty slot first: ignored",
         {DeviceKeybd, DeviceKeybd},
         {75, 76, 186, kKeyX},
         {kKeyX, 83, 68, 70},
         kKeyX,
         false,
         false,
         false},
        {"the isse key wins over a slot key",
         {DeviceKeybd, DevicePaso},
         {kKeyReturn, 75, 76, 186},
         {65, 83, 68, 70},
         kKeyReturn,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input t(c.devices[0], c.devices[1]);
        t.settings.KeyCode = {c.lowerKeys, c.upperKeys};
        t.Prepare();
        KeyPressed(t.table, c.key);
        EXPECT_EQ(t.m().FieldCard[0][0] == kNoCard, c.lowerSlot0Played);
        EXPECT_EQ(t.m().FieldCard[1][0] == kNoCard, c.upperSlot0Played);
        EXPECT_EQ(t.scene.IsShown(FoulPic(0)), c.foul);
        EXPECT_EQ(t.m().LastAction, t.clock.Now());
    }
}

TEST(Input, AKeyWithoutCodeOnlyStampsDuringPlay) {
    Input t(DeviceKeybd, DevicePaso);
    t.Deal({});
    const Match dealt = t.table.match;
    CodelessKeyPressed(t.table);
    EXPECT_EQ(t.table.match, dealt);
    t.Prepare();
    Match expected = t.table.match;
    expected.LastAction = t.clock.Now();
    CodelessKeyPressed(t.table);
    EXPECT_EQ(t.table.match, expected);
}

TEST(Input, KeyboardSidesAreLockedOutWhatCandySays) {
    Input t(DeviceKeybd, DevicePaso);
    t.settings.Candy = -1;
    t.Prepare();
    KeyPressed(t.table, 75);  // slot 1, the 9
    ASSERT_TRUE(t.scene.IsShown(FoulPic(0)));
    KeyPressed(t.table, kKeyJ);
    EXPECT_EQ(t.m().FieldCard[0][0], Spade(5));
    EXPECT_EQ(t.outside.beeps, 1) << "a locked-out key is ignored silently";
}

TEST(Input, IsseDeclaresForEveryHumanSideWithHandCards) {
    Input t(DeviceMouse, DeviceKeybd);
    t.Prepare();
    // Not a stalemate: the isse input only beeps.
    ControlPressed(t.table, TePic(1), kLeftButton);
    EXPECT_EQ(t.outside.beeps, 1);
    EXPECT_FALSE(t.scene.IsShown(FoulPic(0)));
    EXPECT_EQ(t.m().FlipChoice, (std::array<int, 2>{FlipNone, FlipNone}));
    // Lock the board: one input declares for both humans and starts the countdown.
    t.SetPosition(
        {{{Spade(9), Spade(9), Spade(9), Spade(9)}, {Heart(9), Heart(9), Heart(9), Heart(9)}}},
        {Spade(4), Spade(12)}, {10, 10});
    ControlPressed(t.table, TeTxt(1), kRightButton);
    EXPECT_EQ(t.m().FlipChoice, (std::array<int, 2>{FlipFromHand, FlipFromHand}));
    EXPECT_EQ(t.m().State, StateCountdown);
    EXPECT_EQ(t.outside.beeps, 1);
}

TEST(Input, APressOnTheComputersPileOnlyStamps) {
    Input t(DeviceMouse, DevicePaso);
    t.Prepare();
    ControlPressed(t.table, TePic(3), kLeftButton);
    EXPECT_EQ(t.outside.beeps, 0);
    EXPECT_EQ(t.m().LastAction, t.clock.Now());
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
        t.table.match.ThinkDue[1] = 0;
        t.outside.sounds.clear();
        int boxes = 0;
        t.outside.onSound = [&](GameSound) {
            if (++boxes > 1) {
                return;
            }
            const Match before = t.table.match;
            const int beeps = t.outside.beeps;
            t.clock.Advance(800);
            MasterClockTick(t.table);
            ControlPressed(t.table, BaPic(4), kLeftButton);
            ControlPressed(t.table, TePic(0), kLeftButton);
            KeyPressed(t.table, kKeyReturn);
            KeyPressed(t.table, kKeyJ);
            CodelessKeyPressed(t.table);
            StopGame(t.table);
            StartGame(t.table);
            EXPECT_EQ(t.table.match, before);
            EXPECT_EQ(t.outside.beeps, beeps);
            EXPECT_TRUE(t.outside.clockOn);
        };
        if (device == DeviceMouse) {
            ControlPressed(t.table, BaPic(0), kLeftButton);
        } else {
            KeyPressed(t.table, kKeyJ);
        }
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(t.outside.sounds, std::vector<GameSound>{GameSound::Win});
        EXPECT_EQ(CurrentTally(t.settings).Win, 1);
        EXPECT_EQ(CurrentTally(t.settings).Lose, 0);
        EXPECT_EQ(t.outside.scoreSaves, 1);
        EXPECT_EQ(t.m().State, StateIdle);
        EXPECT_EQ(t.m().PileTop[0], Spade(5));
        EXPECT_EQ(t.m().FieldCard[1][0], Heart(6));
        EXPECT_TRUE(t.scene.IsShown(MsgWinPic));
    }
}

TEST(Input, WithoutHandCardsAFieldCardDeclaresUnderWhole) {
    Input t(DeviceMouse, DevicePaso);
    t.Prepare();
    t.SetPosition({{{Spade(9), 0, Spade(9), 0}, {Heart(9), Heart(9), Heart(9), Heart(9)}}},
                  {Spade(4), Spade(12)}, {0, 10});
    // The isse key finds no human with hand cards: a beep, no declaration.
    KeyPressed(t.table, kKeyReturn);
    EXPECT_EQ(t.outside.beeps, 1);
    ControlPressed(t.table, BaPic(2), kLeftButton);
    EXPECT_EQ(t.m().FlipChoice, (std::array<int, 2>{2, FlipFromHand}));
    EXPECT_EQ(t.m().State, StateCountdown);
    EXPECT_FALSE(t.scene.IsShown(FoulPic(0)));
    EXPECT_EQ(t.outside.beeps, 1);
}

}  // namespace
}  // namespace zoruka
