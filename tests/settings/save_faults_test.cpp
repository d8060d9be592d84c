// Saves that crash or cannot be made never cost the player the file.

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/sources.h"
#include "settings/fuzz/file_properties.h"
#include "settings/profile_file.h"
#include "settings/safe_file.h"
#include "settings/settings_file.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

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

// Steps of the saves still to make before the child is stopped.
int stepsBeforeStop = 0;

void StopAfterCountedSteps(SaveStep /*step*/) {
    if (--stepsBeforeStop == 0) {
        ::raise(SIGKILL);
    }
}

// A child saves two sets of tallies in turn and is stopped, as a crash would stop it, after
// each step of the two saves in turn. The file then holds what the last rename put there, and
// a temporary file stays only when the stop fell between making it and renaming it.
TEST(SettingsFileFaults, SaveStoppedAfterAnyStepLeavesTheLastRenamedFile) {
    const std::string savedA = FileAfterSave(OldFile, 10);
    const std::string savedB = FileAfterSave(savedA, 5000);
    struct StopCase {
        int StepsDone;
        const std::string& File;
        bool TemporaryLeft;
    };
    const StopCase cases[] = {
        {1, OldFile, true}, {2, OldFile, true}, {3, savedA, false},
        {4, savedA, true},  {5, savedA, true},  {6, savedB, false},
    };
    for (const StopCase& c : cases) {
        const testing::TempFolder folder;
        const std::string path = folder.File("ZORUKA.INI");
        testing::PutBytes(path, OldFile);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            stepsBeforeStop = c.StepsDone;
            SetSaveStepHook(StopAfterCountedSteps);
            GameSettings a = WithTallies(10, path);
            GameSettings b = WithTallies(5000, path);
            testing::ScriptedRandom random({0.5});
            SaveScores(a, random);
            SaveScores(b, random);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saves made fewer than " << c.StepsDone << " steps";
        EXPECT_EQ(testing::FileBytes(path), c.File) << "stopped after step " << c.StepsDone;
        EXPECT_EQ(folder.Names().size(), c.TemporaryLeft ? 2U : 1U)
            << "stopped after step " << c.StepsDone;
        // The next save clears a temporary file left behind.
        GameSettings last = WithTallies(10, path);
        testing::ScriptedRandom random({0.5});
        SaveScores(last, random);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"ZORUKA.INI"});
    }
}

// A child keeps saving two sets of tallies in turn and is killed at any moment, inside a
// write as well as between the steps, again and again.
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
    std::size_t mostFilesSeen = 0;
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
        // The old text or one of the two new ones, byte for byte: never a torn file, an
        // empty one, or one level saved without the others.
        const std::string bytes = testing::FileBytes(path).value_or("(no file)");
        ASSERT_TRUE(bytes == OldFile || bytes == savedA || bytes == savedB)
            << "after kill " << kill << " the file holds:\n"
            << bytes;
        // A kill between making the temporary file and renaming it leaves that file behind;
        // it never takes the settings file's place, and the next save clears it away.
        mostFilesSeen = std::max(mostFilesSeen, folder.Names().size());
    }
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

struct PermissionCase {
    const char* Name;
    mode_t FolderMode;
    // The file's mode when the tests run as root (the child is then another user) and when
    // they do not (the child is the file's owner).
    mode_t FileModeAsRoot;
    mode_t FileModeAsUser;
};

// The lines a save printed on standard error, one string per line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// What the platform refuses: a file that may not be written (a rename would still replace it
// in a writable folder), the same in a folder where no file may be made, and a file that may
// be written but not read, whose other lines a save would lose. Each failed save says so in
// one line on standard error, naming the file and the reason.
TEST(SettingsFileFaults, SavesThePlatformRefusesChangeNothing) {
    const PermissionCase cases[] = {
        {"file not writable by the player", 0777, 0644, 0444},
        {"neither folder nor file writable by the player", 0555, 0644, 0444},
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
            ::testing::internal::CaptureStderr();
            const int status = testing::RunAsOrdinaryUser([&] {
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
            const std::vector<std::string> said = LinesOf(::testing::internal::GetCapturedStderr());
            EXPECT_EQ(status, 0) << c.Name;
            ASSERT_EQ(said.size(), 1U) << c.Name;
            EXPECT_EQ(said[0],
                      "zoruka: the settings could not be saved in " + path + ": Permission denied")
                << c.Name;
            ASSERT_EQ(::chmod(folder.Path().c_str(), 0700), 0);
            EXPECT_EQ(testing::FileBytes(path), OldFile) << c.Name;
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"ZORUKA.INI"}) << c.Name;
        }
    }
}

// A read-only folder would leave no way to replace the file; where the file itself, the
// player's own, may be written, each save is written into it in place: the same bytes a
// replacement gives, the same file, its mode kept, nothing left beside it, nothing said.
TEST(SettingsFileFaults, WritableFileInAFolderThatTakesNoNewFileIsRewrittenInPlace) {
    const bool root = ::geteuid() == 0;
    const PermissionCase cases[] = {{"read-only folder", 0555, 0666, 0640}};
    for (const PermissionCase& c : cases) {
        for (const auto& save : EverySave) {
            const testing::TempFolder reference;
            const std::string replaced = reference.File("ZORUKA.INI");
            testing::PutBytes(replaced, OldFile);
            GameSettings expected = ChangedSettings(replaced);
            save(expected);

            const testing::TempFolder folder;
            const std::string path = folder.File("ZORUKA.INI");
            testing::PutBytes(path, OldFile);
            testing::GiveToOrdinaryUser(path);
            const mode_t fileMode = root ? c.FileModeAsRoot : c.FileModeAsUser;
            ASSERT_EQ(::chmod(path.c_str(), fileMode), 0);
            ASSERT_EQ(::chmod(folder.Path().c_str(), c.FolderMode), 0);
            struct stat before {};
            ASSERT_EQ(::stat(path.c_str(), &before), 0);
            ::testing::internal::CaptureStderr();
            const int status = testing::RunAsOrdinaryUser([&] {
                GameSettings settings = ChangedSettings(path);
                save(settings);
                return 0;
            });
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.Name;
            EXPECT_EQ(status, 0) << c.Name;
            ASSERT_EQ(::chmod(folder.Path().c_str(), 0700), 0);
            EXPECT_EQ(testing::FileBytes(path), testing::FileBytes(replaced)) << c.Name;
            EXPECT_NE(testing::FileBytes(path), OldFile) << c.Name;
            struct stat after {};
            ASSERT_EQ(::stat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << c.Name;
            EXPECT_EQ(after.st_mode & 07777, fileMode) << c.Name;
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"ZORUKA.INI"}) << c.Name;
        }
    }
}

// Written in place, a shorter text leaves nothing of the longer one behind it.
TEST(SettingsFileFaults, RewriteInPlaceCutsTheFileToTheNewText) {
    const testing::TempFolder folder;
    const std::string path = folder.File("ZORUKA.INI");
    testing::PutBytes(path, "[Setup]\r\nSkill=1000\r\n; kept\r\n");
    testing::GiveToOrdinaryUser(path);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
    const int status = testing::RunAsOrdinaryUser([&] {
        const std::error_code error =
            WriteProfileEntries(path, "Setup", std::vector<ProfileEntry>{{"Skill", "2"}});
        return error ? 1 : 0;
    });
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0700), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(testing::FileBytes(path), "[Setup]\r\nSkill=2\r\n; kept\r\n");
}

// In a sticky folder every user may write, another user's settings file the player may write
// can be swapped, after the game has started, for a link to one of the player's own files.
// No save follows that link, nor writes in place into a file that is not the player's: the
// player's file keeps its bytes, its inode and its mode, and the save says it was not made.
TEST(SettingsFileFaults, AFileOthersMayChangeNeverLeadsASaveIntoThePlayersFiles) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give files to two other users";
    }
    struct SwapCase {
        const char* Name;
        bool Link;  // the file swapped for a link to the player's file, or left as it is
    };
    const SwapCase cases[] = {{"link swapped in", true}, {"another user's file", false}};
    for (const SwapCase& c : cases) {
        for (const auto& save : EverySave) {
            const testing::TempFolder shared;
            ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
            const testing::TempFolder home;
            testing::GiveToOrdinaryUser(home.Path());
            const std::string own = home.File("notes.txt");
            testing::PutBytes(own, "the player's own notes\n");
            testing::GiveToOrdinaryUser(own);
            ASSERT_EQ(::chmod(own.c_str(), 0600), 0);
            struct stat ownBefore {};
            ASSERT_EQ(::stat(own.c_str(), &ownBefore), 0);

            const std::string path = shared.File("ZORUKA.INI");
            testing::PutBytes(path, OldFile);
            ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
            ASSERT_EQ(::lchown(path.c_str(), testing::AnotherUser, testing::AnotherUser), 0);
            if (c.Link) {
                ASSERT_EQ(::unlink(path.c_str()), 0);
                std::filesystem::create_symlink(own, path);
                ASSERT_EQ(::lchown(path.c_str(), testing::AnotherUser, testing::AnotherUser), 0);
            }
            ::testing::internal::CaptureStderr();
            const int status = testing::RunAsOrdinaryUser([&] {
                GameSettings settings = ChangedSettings(path);
                save(settings);
                return 0;
            });
            const std::vector<std::string> said = LinesOf(::testing::internal::GetCapturedStderr());
            EXPECT_EQ(status, 0) << c.Name;
            EXPECT_EQ(testing::FileBytes(own), "the player's own notes\n") << c.Name;
            struct stat ownAfter {};
            ASSERT_EQ(::stat(own.c_str(), &ownAfter), 0);
            EXPECT_EQ(ownAfter.st_ino, ownBefore.st_ino) << c.Name;
            EXPECT_EQ(ownAfter.st_mode & 07777, 0600U) << c.Name;
            EXPECT_EQ(home.Names(), std::vector<std::string>{"notes.txt"}) << c.Name;
            EXPECT_EQ(shared.Names(), std::vector<std::string>{"ZORUKA.INI"}) << c.Name;
            if (!c.Link) {
                EXPECT_EQ(testing::FileBytes(path), OldFile) << c.Name;
            }
            ASSERT_EQ(said.size(), 1U) << c.Name;
            EXPECT_TRUE(said[0].starts_with("zoruka: the settings could not be saved in " + path))
                << said[0];
        }
    }
}

// Mounts a small file system of its own for a test; unmounted when the test ends.
class SmallDisk {
  public:
    explicit SmallDisk(const std::string& size)
        : mounted_(::mount("zoruka-test", folder_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           ("size=" + size + ",mode=0755").c_str()) == 0) {}
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.Path().c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    SmallDisk(SmallDisk&&) = delete;
    SmallDisk& operator=(SmallDisk&&) = delete;

    [[nodiscard]] bool Mounted() const { return mounted_; }
    [[nodiscard]] std::string File(const std::string& name) const { return folder_.File(name); }

    // Writes a file of zeros until the disk takes no more.
    void Fill() const {
        std::FILE* filler = std::fopen(File("filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string block(4096, '\0');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }

  private:
    testing::TempFolder folder_;
    bool mounted_;
};

// With the folder read-only the file is rewritten in place; on a full disk, a save that makes
// it longer says so and leaves every byte of it as it was. With room made again, the next
// save is written whole.
TEST(SettingsFileFaults, AFullDiskLeavesAFileRewrittenInPlaceUntouched) {
    const SmallDisk disk("256k");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small file system could be mounted (mounting needs root): "
                     << std::strerror(errno);
    }
    const std::string folder = disk.File("game");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/ZORUKA.INI";
    // Just short of a page, so that the longer text needs room the full disk lacks.
    std::string before = OldFile + "[Notes]\r\n";
    while (before.size() < 4000) {
        before += "line=kept as it is\r\n";
    }
    testing::PutBytes(path, before);
    testing::GiveToOrdinaryUser(path);
    testing::GiveToOrdinaryUser(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    disk.Fill();

    // The options' section is the one that grows the file by many lines.
    const auto saveAs = [&](const std::function<void(GameSettings&)>& save) {
        return testing::RunAsOrdinaryUser([&] {
            GameSettings settings = ChangedSettings(path);
            save(settings);
            return 0;
        });
    };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(saveAs([](GameSettings& s) { SaveSetup(s); }), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "zoruka: the settings could not be saved in " + path + ": No space left on device\n");
    EXPECT_EQ(testing::FileBytes(path), before);

    ASSERT_EQ(::unlink(disk.File("filler").c_str()), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(saveAs([](GameSettings& s) {
                  for (const auto& save : EverySave) {
                      save(s);
                  }
              }),
              0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The same bytes as the same saves give a file replaced in a folder of its own.
    const testing::TempFolder reference;
    const std::string replaced = reference.File("ZORUKA.INI");
    testing::PutBytes(replaced, before);
    GameSettings expected = ChangedSettings(path);
    expected.IniPath = replaced;
    for (const auto& save : EverySave) {
        save(expected);
    }
    EXPECT_EQ(testing::FileBytes(path), testing::FileBytes(replaced));
    EXPECT_NE(testing::FileBytes(path)->find("line=kept as it is"), std::string::npos);
}

TEST(SettingsFileFaults, UnreadableFileReadsAsNoFile) {
    const testing::TempFolder folder;
    const std::string path = folder.File("ZORUKA.INI");
    testing::PutBytes(path, "[Setup]\nSkill=2\nSound=0\n");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    const int status = testing::RunAsOrdinaryUser([&] {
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
        ASSERT_EQ(::chown(path.c_str(), testing::Nobody, testing::NoGroup), 0);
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
