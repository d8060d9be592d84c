// Saves that crash or cannot be made never cost the player the file.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/sources.h"
#include "settings/fuzz/file_properties.h"
#include "settings/settings_file.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

const std::string OldFile =
    "; kept by hand\r\n[Setup]\r\nSkill=1\r\nSkipSoundError=-1\r\n[Window]\r\nLeft=10\r\n"
    "[Score]\r\nScore0=3,5,1,42,1852\r\nscore1=junk\r\n[Other]\r\nx=\xE3\x82\xBE\r\n";

GameSettings WithTallies(std::int32_t base, const std::string& path) {
    GameSettings s = InitialSettings();
    s.IniPath = path;
    for (std::size_t level = 0; level < LevelCount; ++level) {
        const auto n = static_cast<std::int32_t>(level);
        s.Scores[level] = {base + n, base * 2 + n, base * 3 + n, 0, 0};
    }
    return s;
}

std::string FileAfterSave(const std::string& start, std::int32_t base) {
    const testing::TempFolder scratch;
    const std::string path = scratch.File("ZORUKA.INI");
    testing::PutBytes(path, start);
    GameSettings s = WithTallies(base, path);
    testing::ScriptedRandom random({0.5});
    SaveScores(s, random);
    return testing::FileBytes(path).value();
}

// A child keeps saving two sets of tallies in turn and is killed at a random moment, again
// and again. The file must then hold the old text or one of the two new ones, byte for byte:
// never a torn file, an empty one, or one level saved without the others.
TEST(SettingsFileFaults, KilledSavesLeaveTheOldOrTheNewFileWhole) {
    const testing::TempFolder folder;
    const std::string path = folder.File("ZORUKA.INI");
    const std::string savedA = FileAfterSave(OldFile, 10);
    const std::string savedB = FileAfterSave(savedA, 5000);
    ASSERT_EQ(FileAfterSave(savedB, 10), savedA);
    testing::PutBytes(path, OldFile);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

    constexpr int kills = 300;
    std::mt19937 generator(4242);
    std::uniform_int_distribution<int> delay(0, 6000);
    int oldSeen = 0;
    int aSeen = 0;
    int bSeen = 0;
    int temporariesLeft = 0;
    std::size_t mostFilesSeen = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GameSettings a = WithTallies(10, path);
            GameSettings b = WithTallies(5000, path);
            testing::ScriptedRandom random({0.5});
            for (;;) {
                SaveScores(a, random);
                SaveScores(b, random);
            }
        }
        ::usleep(static_cast<useconds_t>(delay(generator)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string bytes = testing::FileBytes(path).value_or("(no file)");
        ASSERT_TRUE(bytes == OldFile || bytes == savedA || bytes == savedB)
            << "after kill " << kill << " the file holds:\n"
            << bytes;
        oldSeen += bytes == OldFile ? 1 : 0;
        aSeen += bytes == savedA ? 1 : 0;
        bSeen += bytes == savedB ? 1 : 0;
        // A kill between making the temporary file and renaming it leaves that file behind;
        // it never takes the settings file's place, and the next save clears it away.
        const std::vector<std::string> names = folder.Names();
        temporariesLeft += names.size() > 1 ? 1 : 0;
        mostFilesSeen = std::max(mostFilesSeen, names.size());
    }
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "%d kills in %.1f s: old file %d, first new %d, second new %d; "
        "a temporary file left by %d kills, at most %zu files at once\n",
        kills, seconds, oldSeen, aSeen, bSeen, temporariesLeft, mostFilesSeen);
    // Both new texts seen: the kills landed all through the saves, not only before the first.
    EXPECT_GT(aSeen, 0);
    EXPECT_GT(bSeen, 0);
    EXPECT_LE(mostFilesSeen, 3U) << "temporary files of killed saves pile up";
    GameSettings last = WithTallies(10, path);
    testing::ScriptedRandom random({0.5});
    SaveScores(last, random);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"ZORUKA.INI"});
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644U);
}

// Every save the program makes, with values that differ from the file's.
const std::function<void(GameSettings&)> EverySave[] = {
    [](GameSettings& s) { SaveSetup(s); },
    [](GameSettings& s) {
        SeededRandom random(1);
        SaveTimes(s, random);
    },
    [](GameSettings& s) {
        SeededRandom random(2);
        SaveScores(s, random);
    },
    [](GameSettings& s) { WriteSideRecord(s, 1, "Rival"); },
};

GameSettings ChangedSettings(const std::string& path) {
    GameSettings s = WithTallies(7, path);
    s.Skill = 2;
    s.Beep = 0;
    s.Device[1] = DeviceKeybd;
    s.Times[1] = {1, 2, 3, 4, 0, 0};
    return s;
}

// A read-only file is one the player keeps as it is; even a process that could replace it
// (the folder being writable, or running as root) leaves it, and the record keeps its values.
TEST(SettingsFileFaults, ReadOnlyFileIsLeftAsItIs) {
    for (const auto& save : EverySave) {
        const testing::TempFolder folder;
        const std::string path = folder.File("ZORUKA.INI");
        testing::PutBytes(path, OldFile);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        GameSettings settings = ChangedSettings(path);
        save(settings);
        EXPECT_EQ(testing::FileBytes(path), OldFile);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"ZORUKA.INI"});
        EXPECT_EQ(DescribeSettings(settings, false),
                  DescribeSettings(ChangedSettings(path), false));
    }
}

TEST(SettingsFileFaults, MissingFolderGetsNothingMade) {
    for (const auto& save : EverySave) {
        const testing::TempFolder folder;
        const std::string path = folder.File("gone/ZORUKA.INI");
        GameSettings settings = ChangedSettings(path);
        save(settings);
        EXPECT_TRUE(folder.Names().empty());
        EXPECT_EQ(DescribeSettings(settings, false),
                  DescribeSettings(ChangedSettings(path), false));
    }
}

// Runs body in a child process as an ordinary user (nobody, when the tests run as root) and
// gives its exit status.
int RunAsOrdinaryUser(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(NoGroup) != 0 || ::setuid(Nobody) != 0)) {
            ::_exit(100);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

struct PermissionCase {
    const char* Name;
    mode_t FolderMode;
    // The file's mode when the tests run as root (the child is then another user) and when
    // they do not (the child is the file's owner).
    mode_t FileModeAsRoot;
    mode_t FileModeAsUser;
};

// What the platform refuses: a folder where no file may be made, a file that may not be
// written (a rename would still replace it in a writable folder), and a file that may be
// written but not read, whose other lines a save would lose.
TEST(SettingsFileFaults, SavesThePlatformRefusesChangeNothing) {
    const PermissionCase cases[] = {
        {"read-only folder", 0555, 0666, 0666},
        {"file not writable by the player", 0777, 0644, 0444},
        {"file not readable by the player", 0777, 0602, 0200},
    };
    const bool root = ::geteuid() == 0;
    for (const PermissionCase& c : cases) {
        for (const auto& save : EverySave) {
            const testing::TempFolder folder;
            const std::string path = folder.File("ZORUKA.INI");
            testing::PutBytes(path, OldFile);
            ASSERT_EQ(::chmod(path.c_str(), root ? c.FileModeAsRoot : c.FileModeAsUser), 0);
            ASSERT_EQ(::chmod(folder.Path().c_str(), c.FolderMode), 0);
            const int status = RunAsOrdinaryUser([&] {
                if (::access(folder.Path().c_str(), X_OK) != 0) {
                    return 2;  // the folder is out of reach: the case would prove nothing
                }
                GameSettings settings = ChangedSettings(path);
                save(settings);
                return DescribeSettings(settings, false) ==
                               DescribeSettings(ChangedSettings(path), false)
                           ? 0
                           : 1;
            });
            EXPECT_EQ(status, 0) << c.Name;
            ASSERT_EQ(::chmod(folder.Path().c_str(), 0700), 0);
            EXPECT_EQ(testing::FileBytes(path), OldFile) << c.Name;
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"ZORUKA.INI"}) << c.Name;
        }
    }
}

TEST(SettingsFileFaults, UnreadableFileReadsAsNoFile) {
    const testing::TempFolder folder;
    const std::string path = folder.File("ZORUKA.INI");
    testing::PutBytes(path, "[Setup]\nSkill=2\nSound=0\n");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    const int status = RunAsOrdinaryUser([&] {
        GameSettings settings = InitialSettings();
        settings.IniPath = path;
        settings.Skill = 1;
        LoadSetup(settings);
        GameSettings firstRun = InitialSettings();
        firstRun.IniPath = path;
        return DescribeSettings(settings) == DescribeSettings(firstRun) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

// Something other than a regular file in the settings file's place reads as no file, without
// waiting on it, and is left where it is.
TEST(SettingsFileFaults, NamedPipeIsNoSettingsFile) {
    const testing::TempFolder folder;
    const std::string path = folder.File("ZORUKA.INI");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    GameSettings settings = ChangedSettings(path);
    LoadSetup(settings);
    LoadTimes(settings);
    EXPECT_EQ(DescribeSettings(settings, false), [&] {
        GameSettings expected = InitialSettings();
        expected.IniPath = path;
        expected.Scores = ChangedSettings(path).Scores;
        return DescribeSettings(expected, false);
    }());
    SaveSetup(settings);
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"ZORUKA.INI"});
}

// A replaced file keeps its mode, and its owner where the process may keep it.
TEST(SettingsFileFaults, ReplacedFileKeepsModeAndOwner) {
    const testing::TempFolder folder;
    const std::string path = folder.File("ZORUKA.INI");
    testing::PutBytes(path, OldFile);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), Nobody, NoGroup), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    GameSettings settings = ChangedSettings(path);
    SaveSetup(settings);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was not replaced";
    EXPECT_EQ(after.st_mode & 07777, 0640U);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

// A settings file that is a link to another place is saved there, and stays a link; a link
// that leads nowhere gets nothing made.
TEST(SettingsFileFaults, LinkedFileIsSavedWhereItLeads) {
    const testing::TempFolder folder;
    const testing::TempFolder elsewhere;
    const std::string path = folder.File("ZORUKA.INI");
    const std::string real = elsewhere.File("real.INI");
    testing::PutBytes(real, OldFile);
    std::filesystem::create_symlink(real, path);
    GameSettings settings = ChangedSettings(path);
    SaveSetup(settings);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    GameSettings loaded = InitialSettings();
    loaded.IniPath = real;
    LoadSetup(loaded);
    EXPECT_EQ(loaded.Skill, 2);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"ZORUKA.INI"});
    EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"real.INI"});

    std::filesystem::remove(real);
    SaveSetup(settings);
    EXPECT_FALSE(std::filesystem::exists(real));
    EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zoruka
