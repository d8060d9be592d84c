// The Internet section: whether a match hosted over the internet asks the router to open its
// port, on unless the file switches it off, read with the profile format's leniency and saved
// beside the other sections without touching them.

#include <gtest/gtest.h>

#include <string>

#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

GameSettings FileAt(const std::string& path, std::int32_t useRouter = FlagOn) {
    GameSettings settings = InitialSettings();
    settings.IniPath = path;
    settings.Internet.UseRouter = useRouter;
    return settings;
}

TEST(InternetSection, AsksTheRouterUnlessSwitchedOff) {
    const struct {
        const char* File;
        bool UseRouter;
    } cases[] = {
        {"", true},
        {"[Network]\r\nPort=50000\r\nUseRouter=0\r\n", true},
        {"[Internet]\r\nUseRouter=0\r\n", false},
        {"[internet]\n  userouter = 0 \n", false},
        {"[Internet]\r\nUseRouter='0'\r\n", false},
        {"[Internet]\r\nUseRouter=-1\r\n", true},
        {"[Internet]\r\nUseRouter=1\r\n", true},
        {"[Internet]\r\nUseRouter=\r\n", true},
        {"[Internet]\r\nUseRouter=no\r\n", false},
        {"[Internet]\r\n;UseRouter=0\r\n", true},
        {"[Internet]\r\nUseRouter=0\r\nUseRouter=-1\r\n", false},
        {"[Internet]\r\nUseRouter=-1\r\n[Internet]\r\nUseRouter=0\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const testing::TempFolder folder;
        const std::string path = folder.File("ZORUKA.INI");
        testing::PutBytes(path, c.File);
        GameSettings settings = FileAt(path, 12345);
        LoadInternet(settings);
        EXPECT_EQ(UseRouterOn(settings), c.UseRouter);
        GameSettings atStart = FileAt(path, 12345);
        LoadSettingsFile(atStart);
        EXPECT_EQ(atStart.Internet, settings.Internet);
    }
}

TEST(InternetSection, IsSavedInItsOwnSectionAndSurvivesARestart) {
    const testing::TempFolder folder;
    const std::string path = folder.File("ZORUKA.INI");
    const std::string before =
        "; mine\r\n[Setup]\r\nSound=1\r\n\r\n[Network]\r\nPort=50123\r\nAddress=\r\n";
    testing::PutBytes(path, before);
    // The servers' entries, blank as they are at first (tests/settings/relay_settings_test.cpp).
    const std::string servers =
        "StunServer=\r\nStunPort=3478\r\nTurnServer=\r\nTurnPort=3478\r\nTurnUser=\r\n";
    SaveInternet(FileAt(path, FlagOff));
    EXPECT_EQ(testing::FileBytes(path), before + "[Internet]\r\nUseRouter=0\r\n" + servers);
    // Any value that reads as on is written as the one spelling of on.
    SaveInternet(FileAt(path, 7));
    EXPECT_EQ(testing::FileBytes(path), before + "[Internet]\r\nUseRouter=-1\r\n" + servers);
    GameSettings again = FileAt(path, FlagOff);
    LoadInternet(again);
    EXPECT_TRUE(UseRouterOn(again));
}

}  // namespace
}  // namespace zoruka
