// Where the game finds its data and keeps its settings file: a copy in one folder keeps
// everything beside the program, an installed game finds its data in the installed tree and
// keeps each player's settings in that player's configuration folder.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/game_files.h"
#include "settings/settings_place.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

TEST(GameFiles, EachFileIsLookedForBesideTheProgramFirstThenInTheInstalledData) {
    const testing::TempFolder tree;
    std::filesystem::create_directories(tree.File("games"));
    std::filesystem::create_directories(tree.File("share/games/zoruka"));
    const GameFolders folders = FoldersOfProgram(tree.File("games"), "../share/games/zoruka");
    EXPECT_EQ(folders.InstalledData, tree.File("games/../share/games/zoruka"));
    testing::PutBytes(tree.File("games/both.wav"), "beside");
    testing::PutBytes(tree.File("share/games/zoruka/both.wav"), "installed");
    testing::PutBytes(tree.File("share/games/zoruka/installed.wav"), "installed");
    std::filesystem::create_directories(tree.File("games/folder.wav"));
    testing::PutBytes(tree.File("share/games/zoruka/folder.wav"), "installed");

    struct Case {
        const char* Name;
        std::string Found;
    };
    const Case cases[] = {
        {"both.wav", tree.File("games/both.wav")},
        {"installed.wav", tree.File("games/../share/games/zoruka/installed.wav")},
        // Missing everywhere: beside the program, where the error is as for a copy in one
        // folder.
        {"missing.wav", tree.File("games/missing.wav")},
        // A folder is no file.
        {"folder.wav", tree.File("games/../share/games/zoruka/folder.wav")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindGameFile(folders, c.Name), c.Found) << c.Name;
    }
    EXPECT_TRUE(IsInstalledTree(folders));
    EXPECT_EQ(FindGameFile({tree.File("games"), ""}, "installed.wav"),
              tree.File("games/installed.wav"));
}

TEST(GameFiles, OnlyATreeWithTheInstalledDataFolderIsInstalled) {
    const testing::TempFolder tree;
    EXPECT_FALSE(IsInstalledTree(FoldersOfProgram(tree.Path(), "../share/games/zoruka")));
    EXPECT_FALSE(IsInstalledTree({tree.Path(), ""}));
    testing::PutBytes(tree.File("data"), "a file, not a folder");
    EXPECT_FALSE(IsInstalledTree(FoldersOfProgram(tree.Path(), "data")));
}

TEST(SettingsPlace, ThePlayersFolderFollowsTheBaseDirectoryRules) {
    struct Case {
        const char* XdgConfigHome;
        const char* Home;
        std::string Folder;
    };
    const Case cases[] = {
        {"/x/config", "/home/p", "/x/config/zoruka"},
        {nullptr, "/home/p", "/home/p/.config/zoruka"},
        {"", "/home/p", "/home/p/.config/zoruka"},
        {"relative/config", "/home/p", "/home/p/.config/zoruka"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerSettingsFolder(c.XdgConfigHome, c.Home), c.Folder)
            << (c.XdgConfigHome ? c.XdgConfigHome : "(unset)") << " "
            << (c.Home ? c.Home : "(unset)");
    }
}

// Without a usable HOME the user database names the home folder: root's and nobody's are the
// same on every Debian system.
TEST(SettingsPlace, TheHomeFolderComesFromTheUserDatabaseWithoutAnAbsoluteHome) {
    struct Case {
        const char* Home;
        uid_t User;
        std::string Folder;
    };
    const Case cases[] = {
        {"/home/p", 0, "/home/p"},
        {nullptr, 0, "/root"},
        {"", 0, "/root"},
        {"relative/home", 0, "/root"},
        {nullptr, testing::Nobody, "/nonexistent"},
        // A user the database does not know.
        {nullptr, 3999999, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HomeFolder(c.Home, c.User), c.Folder)
            << (c.Home ? c.Home : "(unset)") << " " << c.User;
    }
}

TEST(SettingsPlace, TheSharedFoldersFollowTheBaseDirectoryRules) {
    struct Case {
        const char* XdgConfigDirs;
        std::vector<std::string> Folders;
    };
    const Case cases[] = {
        {nullptr, {"/etc/xdg/zoruka"}},
        {"", {"/etc/xdg/zoruka"}},
        {"/site/xdg", {"/site/xdg/zoruka"}},
        {"/site/xdg:/etc/xdg", {"/site/xdg/zoruka", "/etc/xdg/zoruka"}},
        // Relative and empty entries count for nothing.
        {"relative::/etc/xdg:", {"/etc/xdg/zoruka"}},
        {"relative", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SharedSettingsFolders(c.XdgConfigDirs), c.Folders)
            << (c.XdgConfigDirs ? c.XdgConfigDirs : "(unset)");
    }
}

const std::string SharedSettings =
    "; the club's settings\r\n[Setup]\r\nSkill=2\r\n[Window]\r\nLeft=40\r\n";

// An installed game's player starts from the administrator's shared defaults: the first
// readable file of the system's configuration folders, else the one beside the program. A copy
// of the game outside an installed tree keeps to the file beside it.
TEST(SettingsPlace, ANewPlayersFileStartsFromTheSharedDefaults) {
    const testing::TempFolder program;
    const testing::TempFolder system;
    const std::string beside = program.File("zoruka.INI");
    testing::PutBytes(beside, "[Setup]\r\nSkill=1\r\n");
    std::filesystem::create_directories(system.File("site/zoruka"));
    std::filesystem::create_directories(system.File("xdg/zoruka"));
    testing::PutBytes(system.File("xdg/zoruka/zoruka.INI"), SharedSettings);
    const std::vector<std::string> shared = {system.File("missing/zoruka"),
                                             system.File("site/zoruka"), system.File("xdg/zoruka")};
    struct Case {
        const char* Name;
        bool Installed;
        std::vector<std::string> Shared;
        std::string Start;
    };
    const Case cases[] = {
        {"installed", true, shared, SharedSettings},
        {"installed, no shared defaults",
         true,
         {system.File("site/zoruka")},
         "[Setup]\r\nSkill=1\r\n"},
        {"a copy in a read-only folder", false, shared, "[Setup]\r\nSkill=1\r\n"},
    };
    ASSERT_EQ(::chmod(beside.c_str(), 0444), 0);
    for (const Case& c : cases) {
        const testing::TempFolder config;
        const std::string own =
            SettingsFileFor(beside, c.Installed, config.File("zoruka"), c.Shared);
        EXPECT_EQ(own, config.File("zoruka/zoruka.INI")) << c.Name;
        EXPECT_EQ(testing::FileBytes(own), c.Start) << c.Name;
    }
    // The most important folder that holds a file wins.
    testing::PutBytes(system.File("site/zoruka/zoruka.INI"), "[Setup]\r\nSkill=0\r\n");
    const testing::TempFolder config;
    EXPECT_EQ(testing::FileBytes(SettingsFileFor(beside, true, config.File("zoruka"), shared)),
              "[Setup]\r\nSkill=0\r\n");
}

// A copy in a folder the player may write keeps its file beside the program, as it is: no
// folder of the player's is made.
TEST(SettingsPlace, ACopyInOneFolderKeepsTheFileBesideTheProgram) {
    const testing::TempFolder program;
    const testing::TempFolder config;
    const std::string beside = program.File("zoruka.INI");
    const std::string player = config.File("zoruka");
    EXPECT_EQ(SettingsFileFor(beside, false, player), beside);
    testing::PutBytes(beside, SharedSettings);
    EXPECT_EQ(SettingsFileFor(beside, false, player), beside);
    EXPECT_EQ(testing::FileBytes(beside), SharedSettings);
    EXPECT_TRUE(config.Names().empty());
    // Without a configuration folder of the player's the file stays beside, whatever it is.
    ASSERT_EQ(::chmod(beside.c_str(), 0444), 0);
    EXPECT_EQ(SettingsFileFor(beside, false, ""), beside);
}

struct PlaceCase {
    const char* Name;
    bool Installed;
    mode_t FolderMode;
    mode_t FileMode;  // 0: no file beside the program
    bool KeptBeside;
};

// Run as an ordinary user, so that permissions count also when the tests run as root.
TEST(SettingsPlace, TheFileIsKeptBesideWhereItCanBeOtherwiseInThePlayersFolder) {
    const PlaceCase cases[] = {
        {"writable file in a writable folder", false, 0755, 0644, true},
        {"no file in a writable folder", false, 0755, 0, true},
        {"writable file in a read-only folder (saved in place)", false, 0555, 0644, true},
        {"read-only file in a writable folder", false, 0755, 0444, false},
        {"read-only file in a read-only folder", false, 0555, 0444, false},
        {"no file in a read-only folder", false, 0555, 0, false},
        {"unreadable file", false, 0755, 0222, false},
        {"installed tree, even with everything writable", true, 0755, 0644, false},
        {"installed tree without a file beside", true, 0555, 0, false},
    };
    for (const PlaceCase& c : cases) {
        const testing::TempFolder program;
        const testing::TempFolder home;
        testing::GiveToOrdinaryUser(program.Path());
        testing::GiveToOrdinaryUser(home.Path());
        const std::string beside = program.File("zoruka.INI");
        const std::string playerFolder = home.File("config/zoruka");
        if (c.FileMode != 0) {
            testing::PutBytes(beside, SharedSettings);
            testing::GiveToOrdinaryUser(beside);
            ASSERT_EQ(::chmod(beside.c_str(), c.FileMode), 0);
        }
        ASSERT_EQ(::chmod(program.Path().c_str(), c.FolderMode), 0);
        const int status = testing::RunAsOrdinaryUser([&] {
            const std::string chosen = SettingsFileFor(beside, c.Installed, playerFolder);
            return chosen == (c.KeptBeside ? beside : playerFolder + "/zoruka.INI") ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << c.Name;
        ASSERT_EQ(::chmod(program.Path().c_str(), 0700), 0);
        if (c.FileMode != 0) {
            ASSERT_EQ(::chmod(beside.c_str(), 0600), 0);
            EXPECT_EQ(testing::FileBytes(beside), SharedSettings) << c.Name;
        }
        struct stat folder {};
        if (c.KeptBeside) {
            EXPECT_NE(::stat(playerFolder.c_str(), &folder), 0) << c.Name;
            continue;
        }
        ASSERT_EQ(::stat(playerFolder.c_str(), &folder), 0) << c.Name;
        EXPECT_EQ(folder.st_mode & 0777, 0700U) << c.Name;
        // The player's file starts as a copy of the readable file beside the program.
        const bool readable = c.FileMode != 0 && (c.FileMode & 0444) != 0;
        EXPECT_EQ(testing::FileBytes(playerFolder + "/zoruka.INI"),
                  readable ? std::optional<std::string>(SharedSettings) : std::nullopt)
            << c.Name;
    }
}

// A file beside the program that someone else may change, or swap for a link to one of the
// player's files, is not where the player's settings are kept: the player's own folder is.
TEST(SettingsPlace, AFileOthersMayChangeIsNotThePlayers) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give files and folders to other users";
    }
    enum class Beside : std::uint8_t { PlayersFile, OthersFile, OthersLink, NoFile };
    struct SharedCase {
        const char* Name;
        mode_t FolderMode;
        bool FolderThePlayers;
        Beside File;
        bool KeptBeside;
    };
    const SharedCase cases[] = {
        {"the player's folder and file", 0755, true, Beside::PlayersFile, true},
        {"sticky folder open to all, another user's writable file", 01777, false,
         Beside::OthersFile, false},
        {"sticky folder open to all, the player's file", 01777, false, Beside::PlayersFile, false},
        {"folder open to all, no file yet", 0777, true, Beside::NoFile, false},
        {"another user's folder open to the player", 0777, false, Beside::PlayersFile, false},
        {"the player's folder, another user's writable file", 0755, true, Beside::OthersFile,
         false},
        {"the player's folder, another user's link to the player's file", 0755, true,
         Beside::OthersLink, false},
    };
    for (const SharedCase& c : cases) {
        const testing::TempFolder program;
        const testing::TempFolder home;
        testing::GiveToOrdinaryUser(home.Path());
        if (c.FolderThePlayers) {
            testing::GiveToOrdinaryUser(program.Path());
        } else {
            ASSERT_EQ(::chown(program.Path().c_str(), testing::AnotherUser, testing::AnotherUser),
                      0);
        }
        const std::string beside = program.File("zoruka.INI");
        const std::string notes = home.File("notes.INI");
        testing::PutBytes(notes, SharedSettings);
        testing::GiveToOrdinaryUser(notes);
        if (c.File == Beside::OthersLink) {
            std::filesystem::create_symlink(notes, beside);
            ASSERT_EQ(::lchown(beside.c_str(), testing::AnotherUser, testing::AnotherUser), 0);
        } else if (c.File != Beside::NoFile) {
            testing::PutBytes(beside, SharedSettings);
            ASSERT_EQ(::chmod(beside.c_str(), 0666), 0);
            if (c.File == Beside::PlayersFile) {
                testing::GiveToOrdinaryUser(beside);
            } else {
                ASSERT_EQ(::chown(beside.c_str(), testing::AnotherUser, testing::AnotherUser), 0);
            }
        }
        ASSERT_EQ(::chmod(program.Path().c_str(), c.FolderMode), 0);
        const std::string playerFolder = home.File("config/zoruka");
        const int status = testing::RunAsOrdinaryUser([&] {
            const std::string chosen = SettingsFileFor(beside, false, playerFolder);
            return chosen == (c.KeptBeside ? beside : playerFolder + "/zoruka.INI") ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << c.Name;
    }
}

// The copy is made on the first use only: after that the player's own file is the one.
TEST(SettingsPlace, ThePlayersOwnFileIsNeverReplacedByTheSharedOne) {
    const testing::TempFolder program;
    const testing::TempFolder config;
    const std::string beside = program.File("zoruka.INI");
    const std::string own = config.File("zoruka/zoruka.INI");
    testing::PutBytes(beside, SharedSettings);
    EXPECT_EQ(SettingsFileFor(beside, true, config.File("zoruka")), own);
    EXPECT_EQ(testing::FileBytes(own), SharedSettings);
    testing::PutBytes(own, "[Score]\r\nScore0=1,0,0,5,1807\r\n");
    EXPECT_EQ(SettingsFileFor(beside, true, config.File("zoruka")), own);
    EXPECT_EQ(testing::FileBytes(own), "[Score]\r\nScore0=1,0,0,5,1807\r\n");
}

}  // namespace
}  // namespace zoruka
