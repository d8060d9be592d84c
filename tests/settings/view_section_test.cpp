// The View section: how large the board is drawn and whether the window fills the screen. It lives
// apart from Setup, so that a player who never zooms keeps a file with exactly the sections and
// bytes it had.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/settings_file.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

TEST(ViewSection, KeyCapsAreOnAndFullScreenOffUnlessSwitched) {
    const struct {
        const char* File;
        bool On;
        bool FullScreen;
    } cases[] = {
        {"", true, false},
        {"[View]\r\nZoom=150\r\n", true, false},
        {"[View]\r\nKeyCaps=0\r\n", false, false},
        {"[View]\r\nKeyCaps=-1\r\nFullScreen=-1\r\n", true, true},
        {"[View]\r\nKeyCaps=1\r\nFullScreen=0\r\n", true, false},
        {"[View]\r\nKeyCaps=\r\nFullScreen=1\r\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const testing::TempFolder folder;
        GameSettings settings = InitialSettings();
        settings.IniPath = folder.File("ZORUKA.INI");
        testing::PutBytes(settings.IniPath, c.File);
        LoadView(settings);
        EXPECT_EQ(KeyCapsOn(settings), c.On);
        EXPECT_EQ(FullScreenOn(settings), c.FullScreen);
    }
}

// The menu's sizes read as they always were written; a size the player gave the window by hand
// is any whole percentage from a quarter to four times the board.
TEST(ViewSection, ZoomsOfTheMenuAndOfAResizedWindowAreTaken) {
    const struct {
        std::optional<std::string> File;  // nullopt: no settings file at all
        std::int32_t Zoom;
    } cases[] = {
        {std::nullopt, 100},
        {"[Setup]\r\nSkill=1\r\n", 100},
        {"[View]\r\nZoom=150\r\n", 150},
        {"[view]\nzoom = 200\n", 200},
        {"[View]\r\nZoom=100\r\n", 100},
        {"[View]\r\nZoom=125\r\n", 125},
        {"[View]\r\nZoom=25\r\n", 25},
        {"[View]\r\nZoom=400\r\n", 400},
        {"[View]\r\nZoom=24\r\n", 100},
        {"[View]\r\nZoom=401\r\n", 100},
        {"[View]\r\nZoom=2000\r\n", 100},
        {"[View]\r\nZoom=-150\r\n", 100},
        {"[View]\r\nZoom=big\r\n", 100},
        {"[View]\r\nZoom=\r\n", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.value_or("(no file)"));
        const testing::TempFolder folder;
        GameSettings settings = InitialSettings();
        settings.IniPath = folder.File("ZORUKA.INI");
        if (c.File) {
            testing::PutBytes(settings.IniPath, *c.File);
        }
        settings.Zoom = 0;
        LoadView(settings);
        EXPECT_EQ(settings.Zoom, c.Zoom);
    }
}

// A file holding every section the game writes, hand-edited the way players do.
constexpr const char* EverySection =
    "; mine\r\n[Setup]\r\nSound=1\r\nSkill=2\r\nHuman=2,74,75,76,186,2414\r\nSkipSoundError=-1\r\n"
    "\r\n[Score]\r\nScore0=3,1,0,17,1822\r\n\r\n[Timer]\r\nTimer1=500,500,500,2000,3,5304\r\n";

TEST(ViewSection, ZoomIsSavedInItsOwnSectionAndSurvivesARestart) {
    const testing::TempFolder folder;
    GameSettings settings = InitialSettings();
    settings.IniPath = folder.File("ZORUKA.INI");
    testing::PutBytes(settings.IniPath, EverySection);

    settings.Zoom = 200;
    SaveView(settings);
    // Every byte before stays; the new section goes at the end, in the file's line ends.
    EXPECT_EQ(testing::FileBytes(settings.IniPath),
              std::string(EverySection) + "[View]\r\nZoom=200\r\nKeyCaps=-1\r\nFullScreen=0\r\n");

    settings.Zoom = 137;
    settings.KeyCaps = FlagOff;
    settings.FullScreen = FlagOn;
    SaveView(settings);
    EXPECT_EQ(testing::FileBytes(settings.IniPath),
              std::string(EverySection) + "[View]\r\nZoom=137\r\nKeyCaps=0\r\nFullScreen=-1\r\n");

    GameSettings restarted = InitialSettings();
    restarted.IniPath = settings.IniPath;
    LoadSetup(restarted);
    LoadView(restarted);
    EXPECT_EQ(restarted.Zoom, 137);
    EXPECT_EQ(restarted.KeyCaps, FlagOff);
    EXPECT_EQ(restarted.FullScreen, FlagOn);
    EXPECT_EQ(restarted.Skill, 2);
}

TEST(ViewSection, OtherSavesLeaveTheZoomAlone) {
    const testing::TempFolder folder;
    GameSettings settings = InitialSettings();
    settings.IniPath = folder.File("ZORUKA.INI");
    settings.Zoom = 200;
    SaveView(settings);
    testing::ScriptedRandom random({0.25});
    SaveSetup(settings);
    SaveScores(settings, random);
    SaveTimes(settings, random);

    GameSettings restarted = InitialSettings();
    restarted.IniPath = settings.IniPath;
    LoadView(restarted);
    EXPECT_EQ(restarted.Zoom, 200);
}

}  // namespace
}  // namespace zoruka
