/*
 * Pins the values that fresh settings start with and how the stored numbers are read. A flag is a
 * number, not a bool: -1 is on and 0 is off, and the readers differ on other values. A side's
 * device number decides whether a person or the computer plays it.
 */
#include "engine/game_settings.h"

#include <gtest/gtest.h>

namespace zoruka {
namespace {

TEST(GameSettings, InitialValuesAreAFirstRun) {
    const GameSettings s = InitialSettings();
    for (std::int32_t flag : {s.Sound, s.Beep, s.Count, s.Joker, s.Joint, s.Whole, s.Candy}) {
        EXPECT_EQ(flag, -1);
    }
    EXPECT_EQ(s.Right, 0);
    EXPECT_EQ(s.Skill, 0);
    EXPECT_EQ(s.Isse, 13);
    EXPECT_EQ(s.SkipSoundError, 0);
    EXPECT_EQ(s.Device[0], DeviceMouse);
    EXPECT_EQ(s.Device[1], DevicePaso);
    EXPECT_EQ(s.KeyCode[0], (std::array<std::int32_t, 4>{74, 75, 76, 186}));
    EXPECT_EQ(s.KeyCode[1], (std::array<std::int32_t, 4>{65, 83, 68, 70}));
    for (const LevelTimes& t : s.Times) {
        EXPECT_EQ(t, (LevelTimes{1000, 1000, 1000, 3000, 0, 0}));
    }
    for (const ScoreTally& t : s.Scores) {
        EXPECT_EQ(t, ScoreTally{});
    }
}

// A hand-edited 1 is on where a test reads "not 0" and off where it reads "exactly -1".
TEST(GameSettings, FlagTestsTellMinusOneFromOtherValues) {
    GameSettings s = InitialSettings();
    // SoundOn needs a nonzero WaveDevices as well as the flag; the last check sets it to 0 to show
    // that this alone turns sound off.
    s.WaveDevices = 1;
    s.Sound = s.Beep = s.Count = s.Right = s.Joker = s.Joint = s.Whole = s.Candy = 1;
    s.SkipSoundError = 1;
    EXPECT_TRUE(SoundOn(s));
    EXPECT_TRUE(BeepOn(s));
    EXPECT_TRUE(CountOn(s));
    EXPECT_TRUE(RightOn(s));
    EXPECT_FALSE(JokerOn(s));
    EXPECT_FALSE(JointOn(s));
    EXPECT_TRUE(WholeOn(s));
    // The same 1 in Whole satisfies WholeOn, which asks for not 0, but fails here, where exactly
    // -1 is needed.
    EXPECT_FALSE(WholeAcceptsFieldDeclaration(s));
    EXPECT_TRUE(CandyOn(s));
    EXPECT_FALSE(SkipSoundErrorOn(s));
    s.SkipSoundError = -1;
    EXPECT_TRUE(SkipSoundErrorOn(s));
    s.WaveDevices = 0;
    EXPECT_FALSE(SoundOn(s));
}

TEST(GameSettings, DeviceThreeIsAPersonWhoPlaysWithNeither) {
    GameSettings s = InitialSettings();
    // 3 matches neither the mouse, the keys nor the computer, and the side still counts as a
    // person's.
    s.Device = {3, DeviceKeybd};
    EXPECT_TRUE(IsHumanSide(s, 0));
    EXPECT_FALSE(PlaysWithMouse(s, 0));
    EXPECT_FALSE(PlaysWithKeys(s, 0));
    EXPECT_TRUE(PlaysWithKeys(s, 1));
    s.Device[1] = DevicePaso;
    EXPECT_TRUE(IsComputerSide(s, 1));
}

}  // namespace
}  // namespace zoruka
