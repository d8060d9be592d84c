/*
 * Checks how presses on board controls and keys become plays, fouls, isse declarations or nothing
 * at all. A test picks the two devices, adjusts settings, usually calls Prepare for a known
 * position in play, then sends presses and reads the record, the foul mark and the beeps.
 * LastAction tells two kinds of ignored press apart: some still stamp the current time, others
 * leave the record untouched.
 */
#include "engine/player_input.h"

#include <gtest/gtest.h>

#include "engine/stalemate.h"
#include "tests/engine/table_fixture.h"

namespace zoruka {
namespace {

using testing::Heart;
using testing::Spade;
using testing::TestTable;

// Letter keys use the code of the capital letter, so the bare 75 in later tests is K.
constexpr std::int32_t KeyJ = 74, KeyA = 65, KeyReturn = 13, KeyX = 88;

struct Input : TestTable {
    Input(std::int32_t lower, std::int32_t upper) { settings.Device = {lower, upper}; }
    // The lower side's 5 fits only the left pile (a 4), its 9 nowhere; the upper side's 3
    // fits only the left pile too.
    void Prepare() {
        DealAndPlay();
        SetPosition({{{Spade(5), Spade(9), Spade(5), 0}, {Heart(3), 0, 0, 0}}},
                    {Spade(4), Spade(12)}, {10, 10});
        // Beeps made while getting into play must not count. The clock then moves on, so that a
        // stamp left by a press differs from one made during the setup.
        outside.beeps = 0;
        clock.Advance(10);
    }
    const Match& m() const { return table.match; }
};

// With Right at 0 both buttons try either pile. At -1 the left button means the left pile and the
// right button the right one, where the 5 does not go on the 12 and fouls. In the last case the
// middle button fouls although the 5 would fit the left pile.
TEST(Input, MousePlaysTheCardOntoThePileItsButtonNames) {
    struct Case {
        std::int32_t right;
        int button;
        bool played, foul;
    } const cases[] = {
        {0, LeftButton, true, false},   {0, RightButton, true, false},
        {-1, LeftButton, true, false},  {-1, RightButton, false, true},
        {1, MiddleButton, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Right " << c.right << " button " << c.button);
        Input t(DeviceMouse, DevicePaso);
        t.settings.Right = c.right;
        t.Prepare();
        ControlPressed(t.table, BaPic(0), c.button);
        EXPECT_EQ(t.m().FieldCard[0][0] == NoCard, c.played);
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
        ControlPressed(t.table, BaPic(1), LeftButton);  // the 9: a foul
        ASSERT_TRUE(t.scene.IsShown(FoulPic(0)));
        EXPECT_EQ(t.outside.beeps, 0) << "Beep off";
        const Tick until = t.m().FoulUntil[0];
        t.clock.Advance(100);
        // The 5 fits, so only the lock can stop it, and 100 is well inside the lock of 1000. With
        // Candy at -1 this one press both lifts the lock and plays the card.
        ControlPressed(t.table, BaPic(0), LeftButton);
        if (candy == 0) {
            EXPECT_EQ(t.m().FieldCard[0][0], Spade(5)) << "ignored";
            EXPECT_EQ(t.m().FoulUntil[0], until) << "not extended";
        } else {
            EXPECT_EQ(t.m().FieldCard[0][0], NoCard) << "played after the mark was lifted";
            EXPECT_EQ(t.m().FoulUntil[0], 0);
            EXPECT_FALSE(t.scene.IsShown(FoulPic(0)));
        }
    }
}

TEST(Input, PressesOnlyReachTheirOwnSidesDevice) {
    Input t(DeviceKeybd, DevicePaso);
    t.Prepare();
    const Match before = t.table.match;
    ControlPressed(t.table, BaPic(0), LeftButton);  // keyboard side: stamp only
    ControlPressed(t.table, BaPic(4), LeftButton);  // computer side: stamp only
    // Changing only the stamp in a copy of the old record proves that nothing else moved.
    Match expected = before;
    expected.LastAction = t.clock.Now();
    EXPECT_EQ(t.table.match, expected);
    // The centre piles, the signal, marks and pictures do not even stamp.
    t.clock.Advance(10);
    for (int c : {DaiPic(0), SigBackPic, FoulPic(0), GoTePic(0), TitlePic, MsgWinPic, -1}) {
        ControlPressed(t.table, c, LeftButton);
    }
    EXPECT_EQ(t.table.match, expected);
}

// A deal leaves the match in its countdown. Each press here belongs to a side whose device would
// react in play, so the state alone blocks it, even the stamp.
TEST(Input, NothingActsOutsidePlay) {
    Input t(DeviceKeybd, DeviceMouse);
    t.Deal({});
    const Match before = t.table.match;
    ControlPressed(t.table, BaPic(4), LeftButton);
    ControlPressed(t.table, TePic(2), LeftButton);
    KeyPressed(t.table, KeyJ);
    KeyPressed(t.table, KeyReturn);
    EXPECT_EQ(t.table.match, before);
    EXPECT_EQ(t.outside.beeps, 0);
}

// The isse key is tested first, then the lower side's slots in order, then the upper side's,
// skipping sides without a keyboard. The first match ends the search even if its slot is empty:
// with X on the lower side's empty slot 3, the upper side's playable 3 under the same key stays
// put.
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
        SCOPED_TRACE(c.name);
        Input t(c.devices[0], c.devices[1]);
        t.settings.KeyCode = {c.lowerKeys, c.upperKeys};
        t.Prepare();
        KeyPressed(t.table, c.key);
        EXPECT_EQ(t.m().FieldCard[0][0] == NoCard, c.lowerSlot0Played);
        EXPECT_EQ(t.m().FieldCard[1][0] == NoCard, c.upperSlot0Played);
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
    // J's 5 would fit the left pile, so it stays only because of the lock; Candy forgives mouse
    // sides alone.
    KeyPressed(t.table, KeyJ);
    EXPECT_EQ(t.m().FieldCard[0][0], Spade(5));
    EXPECT_EQ(t.outside.beeps, 1) << "a locked-out key is ignored silently";
}

TEST(Input, IsseDeclaresForEveryHumanSideWithHandCards) {
    Input t(DeviceMouse, DeviceKeybd);
    t.Prepare();
    // Not a stalemate: the isse input only beeps.
    ControlPressed(t.table, TePic(1), LeftButton);
    EXPECT_EQ(t.outside.beeps, 1);
    EXPECT_FALSE(t.scene.IsShown(FoulPic(0)));
    EXPECT_EQ(t.m().FlipChoice, (std::array<int, 2>{FlipNone, FlipNone}));
    // Lock the board: one input declares for both humans and starts the countdown.
    t.SetPosition(
        {{{Spade(9), Spade(9), Spade(9), Spade(9)}, {Heart(9), Heart(9), Heart(9), Heart(9)}}},
        {Spade(4), Spade(12)}, {10, 10});
    // No 9 goes on a 4 or a queen and no slot is empty, so the board is stuck. The click lands on
    // the count of the upper side, which plays by keyboard, and still declares for both. A valid
    // declaration adds no beep.
    ControlPressed(t.table, TeTxt(1), RightButton);
    EXPECT_EQ(t.m().FlipChoice, (std::array<int, 2>{FlipFromHand, FlipFromHand}));
    EXPECT_EQ(t.m().State, StateCountdown);
    EXPECT_EQ(t.outside.beeps, 1);
}

TEST(Input, APressOnTheComputersPileOnlyStamps) {
    Input t(DeviceMouse, DevicePaso);
    t.Prepare();
    // The board is not stuck, so a press taken as isse would have beeped; silence shows that the
    // computer's pile does not count as one.
    ControlPressed(t.table, TePic(3), LeftButton);
    EXPECT_EQ(t.outside.beeps, 0);
    EXPECT_EQ(t.m().LastAction, t.clock.Now());
}

TEST(Input, WithoutHandCardsAFieldCardDeclaresUnderWhole) {
    Input t(DeviceMouse, DevicePaso);
    t.Prepare();
    t.SetPosition({{{Spade(9), 0, Spade(9), 0}, {Heart(9), Heart(9), Heart(9), Heart(9)}}},
                  {Spade(4), Spade(12)}, {0, 10});
    // The isse key finds no human with hand cards: a beep, no declaration.
    KeyPressed(t.table, KeyReturn);
    EXPECT_EQ(t.outside.beeps, 1);
    // The 9 fits nowhere, yet pressing it is no foul: on a stuck board it names slot 2 as the card
    // to turn up, hence the 2 in FlipChoice. The computer side, with ten hand cards, turns from
    // its hand, and the countdown starts.
    ControlPressed(t.table, BaPic(2), LeftButton);
    EXPECT_EQ(t.m().FlipChoice, (std::array<int, 2>{2, FlipFromHand}));
    EXPECT_EQ(t.m().State, StateCountdown);
    EXPECT_FALSE(t.scene.IsShown(FoulPic(0)));
    EXPECT_EQ(t.outside.beeps, 1);
}

}  // namespace
}  // namespace zoruka
