// The STUN and TURN servers of the Internet section, read as carefully as every other entry,
// and the TURN password in a file of the player's alone: never in the settings file, never
// readable by another user of the machine, and not used when someone else could have read it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

// The settings of a file in folder, with the password's file beside it.
GameSettings FilesIn(const testing::TempFolder& folder) {
    GameSettings settings = InitialSettings();
    settings.IniPath = folder.File("ZORUKA.INI");
    // The folder zoruka is not made here. Tests that plant a password file make it themselves
    // first; the others leave it to SaveInternet.
    settings.TurnPasswordPath = folder.File("zoruka/turn-password");
    return settings;
}

// Each field starts with a value the tests do not expect, so an entry LoadInternet skips instead
// of resetting shows up as "left" or port 1 and cannot pass for a default. The caller's settings
// are copied and stay unchanged.
InternetSettings ReadInternet(const GameSettings& files) {
    GameSettings settings = files;
    settings.Internet = {0, "left", 1, "over", 2, "from", "before", PrivateFileProblem::Unreadable};
    LoadInternet(settings);
    return settings.Internet;
}

// lstat looks at the path itself, so a symbolic link is not followed to its target. The mask drops
// the file type and keeps the permission, set-id and sticky bits, so a plain private file compares
// equal to 0600. If lstat fails, the zeroed struct gives 0 after the failed expectation.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The two servers differ in name and port, so entries swapped between STUN and TURN would not
// compare equal. The bracketed IPv6 address and the punctuation in the password have to come back
// unchanged too.
InternetSettings Servers() {
    InternetSettings internet;
    internet.StunServer = "stun.club.example";
    internet.StunPort = 3479;
    internet.TurnServer = "[2001:db8::7]";
    internet.TurnPort = 5349;
    internet.TurnUser = "club-member";
    internet.TurnPassword = "s3cret/Pass!word";
    return internet;
}

// Each row is a whole settings file and what must be read from it. An entry that is missing or
// refused gives an empty text or DefaultIceServerPort, without spoiling its neighbours: in the
// second row both ports are kept, 1 being the lowest allowed, while 65536 in the fourth is one too
// many.
TEST(RelaySettings, ReadsOnlyServersPortsAndUsersAnAgentCouldBeGiven) {
    const struct {
        const char* File;
        const char* StunServer;
        std::int32_t StunPort;
        const char* TurnServer;
        std::int32_t TurnPort;
        const char* TurnUser;
    } cases[] = {
        {"", "", DefaultIceServerPort, "", DefaultIceServerPort, ""},
        {"[Internet]\r\nStunServer=stun.example\r\nStunPort=19302\r\nTurnServer=192.0.2.4\r\n"
         "TurnPort=1\r\nTurnUser=ann\r\n",
         "stun.example", 19302, "192.0.2.4", 1, "ann"},
        {"[internet]\nstunserver = [::1]\nturnport=65535\nturnuser=\"a:b@c\"\n", "[::1]",
         DefaultIceServerPort, "", 65535, "a:b@c"},
        {"[Internet]\r\nStunPort=0\r\nTurnPort=65536\r\n", "", DefaultIceServerPort, "",
         DefaultIceServerPort, ""},
        {"[Internet]\r\nStunPort=-3478\r\nTurnPort=port\r\n", "", DefaultIceServerPort, "", 0, ""},
        {"[Internet]\r\nStunServer=a b\r\nTurnServer=host;rm\r\nTurnUser=two words\r\n", "",
         DefaultIceServerPort, "", DefaultIceServerPort, ""},
        {"[Internet]\r\nStunServer=\xe3\x81\x82\r\nTurnUser=\xe3\x81\x82\r\n", "",
         DefaultIceServerPort, "", DefaultIceServerPort, ""},
        {"[Internet]\r\nTurnUser=a\tb\r\n", "", DefaultIceServerPort, "", DefaultIceServerPort, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const testing::TempFolder folder;
        const GameSettings files = FilesIn(folder);
        testing::PutBytes(files.IniPath, c.File);
        const InternetSettings internet = ReadInternet(files);
        EXPECT_EQ(internet.StunServer, c.StunServer);
        // A port that reads as 0 ("port") is outside 1..65535 too.
        EXPECT_EQ(internet.StunPort, c.StunPort);
        EXPECT_EQ(internet.TurnServer, c.TurnServer);
        // Only the row with TurnPort=port holds 0 here. It stands for the default, so a 0 actually
        // loaded would still fail.
        EXPECT_EQ(internet.TurnPort, c.TurnPort == 0 ? DefaultIceServerPort : c.TurnPort);
        EXPECT_EQ(internet.TurnUser, c.TurnUser);
        EXPECT_EQ(internet.TurnPassword, "");
        // No row makes a password file, so this also fixes that a missing one counts as no
        // password and not as a problem.
        EXPECT_EQ(internet.TurnPasswordProblem, PrivateFileProblem::None);
    }
}

TEST(RelaySettings, AreSavedAndReadBackWithThePasswordOutsideTheSettingsFile) {
    const testing::TempFolder folder;
    const GameSettings files = FilesIn(folder);
    const std::string before = "; mine\r\n[Setup]\r\nSkill=2\r\n";
    testing::PutBytes(files.IniPath, before);
    GameSettings settings = files;
    settings.Internet = Servers();
    SaveInternet(settings);

    const std::string ini = testing::FileBytes(files.IniPath).value_or("");
    // The whole file is compared, so the comment line and the Setup section must survive byte for
    // byte, with the new section after them. UseRouter is written although Servers() leaves it at
    // its initial value.
    EXPECT_EQ(ini, before +
                       "[Internet]\r\nUseRouter=-1\r\nStunServer=stun.club.example\r\n"
                       "StunPort=3479\r\nTurnServer=[2001:db8::7]\r\nTurnPort=5349\r\n"
                       "TurnUser=club-member\r\n");
    EXPECT_EQ(ini.find("s3cret"), std::string::npos);
    // The file ends in a single line feed, which is not part of the password: reading it back
    // below gives the text without it.
    EXPECT_EQ(testing::FileBytes(files.TurnPasswordPath), "s3cret/Pass!word\n");
    EXPECT_EQ(ModeOf(files.TurnPasswordPath), 0600U);
    EXPECT_EQ(ModeOf(folder.File("zoruka")), 0700U);
    EXPECT_EQ(ReadInternet(files), Servers());

    GameSettings restarted = files;
    LoadSettingsFile(restarted);
    EXPECT_EQ(restarted.Skill, 2);
    EXPECT_EQ(restarted.Internet, Servers());

    // Clearing the password removes its file.
    settings.Internet.TurnPassword.clear();
    SaveInternet(settings);
    EXPECT_FALSE(testing::FileBytes(files.TurnPasswordPath).has_value());
    EXPECT_EQ(ReadInternet(files).TurnPassword, "");
}

TEST(RelaySettings, ThePasswordFileIsPrivateFromItsFirstByteWhateverTheUmask) {
    const testing::TempFolder folder;
    GameSettings settings = FilesIn(folder);
    settings.Internet = Servers();
    // A file of mode 0644 stood there, and the process would make everything open to all.
    ASSERT_EQ(::mkdir(folder.File("zoruka").c_str(), 0700), 0);
    testing::PutBytes(settings.TurnPasswordPath, "old\n");
    ASSERT_EQ(::chmod(settings.TurnPasswordPath.c_str(), 0644), 0);
    // The umask belongs to the whole process, so the old one is kept and put back right after the
    // save, before any expectation.
    const mode_t umask = ::umask(0);
    SaveInternet(settings);
    ::umask(umask);
    // Writing into the existing file would have kept its 0644.
    EXPECT_EQ(ModeOf(settings.TurnPasswordPath), 0600U);
    EXPECT_EQ(ReadInternet(settings).TurnPassword, "s3cret/Pass!word");
    // Nothing but the file itself is left in the folder: no temporary copy of the password.
    struct stat info {};
    EXPECT_EQ(::stat(folder.File("zoruka").c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 2U);
}

TEST(RelaySettings, APasswordFileOthersCouldReadOrChangeIsNotUsed) {
    using P = PrivateFileProblem;
    const struct {
        const char* Name;
        mode_t Mode;
        bool Link;
        bool Folder;
        bool Another;
        // A null pointer stands for 5000 letters p, the row that is far too long.
        const char* Bytes;
        P Problem;
    } cases[] = {
        {"private", 0600, false, false, false, "pw\n", P::None},
        {"read-only for the player", 0400, false, false, false, "pw\n", P::None},
        {"no line break", 0600, false, false, false, "pw", P::None},
        {"readable by the group", 0640, false, false, false, "pw\n", P::OpenToOthers},
        {"readable by all", 0604, false, false, false, "pw\n", P::OpenToOthers},
        {"writable by the group", 0620, false, false, false, "pw\n", P::OpenToOthers},
        {"a link to a private file", 0600, true, false, false, "pw\n", P::NotAFile},
        {"a folder", 0700, false, true, false, "", P::NotAFile},
        {"another user's", 0600, false, false, true, "pw\n", P::NotOwn},
        {"a blank in it", 0600, false, false, false, "p w\n", P::Unreadable},
        {"two lines", 0600, false, false, false, "pw\nmore\n", P::Unreadable},
        {"far too long", 0600, false, false, false, nullptr, P::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The row is passed over with continue because GTEST_SKIP would return from the test and
        // drop the rows after it.
        if (c.Another && ::geteuid() != 0) {
            std::printf("skipped \"%s\": only root can give a file to another user\n", c.Name);
            continue;
        }
        const testing::TempFolder folder;
        const GameSettings files = FilesIn(folder);
        ASSERT_EQ(::mkdir(folder.File("zoruka").c_str(), 0700), 0);
        const std::string target = c.Link ? folder.File("elsewhere") : files.TurnPasswordPath;
        if (c.Folder) {
            ASSERT_EQ(::mkdir(target.c_str(), c.Mode), 0);
        } else {
            testing::PutBytes(target, c.Bytes != nullptr ? c.Bytes : std::string(5000, 'p'));
            // The mode is set explicitly, since the one a new file gets depends on the umask.
            ASSERT_EQ(::chmod(target.c_str(), c.Mode), 0);
        }
        if (c.Link) {
            ASSERT_EQ(::symlink(target.c_str(), files.TurnPasswordPath.c_str()), 0);
        }
        if (c.Another) {
            ASSERT_EQ(::chown(target.c_str(), testing::AnotherUser, testing::AnotherUser), 0);
        }
        const InternetSettings internet = ReadInternet(files);
        EXPECT_EQ(internet.TurnPasswordProblem, c.Problem);
        EXPECT_EQ(internet.TurnPassword, c.Problem == P::None ? "pw" : "");

        // Saving the other entries leaves a refused file as it was; a new password replaces
        // it with a private file.
        if (c.Problem == P::None || c.Folder) {
            // An accepted file has no refusal to preserve, and in the folder row a directory
            // occupies the password's path, so neither goes on to the saves below.
            continue;
        }
        GameSettings settings = files;
        settings.Internet = internet;
        // The password is empty here, as after clearing it, but the problem found on loading comes
        // with it, and the refused file must then stay instead of being removed.
        SaveInternet(settings);
        EXPECT_EQ(ModeOf(target), c.Mode);
        EXPECT_EQ(ReadInternet(files).TurnPasswordProblem, c.Problem);
        settings.Internet.TurnPassword = "new";
        SaveInternet(settings);
        // For the link row this also shows that the link itself gave way to a file, as ModeOf does
        // not follow links.
        EXPECT_EQ(ModeOf(files.TurnPasswordPath), 0600U);
        EXPECT_EQ(ReadInternet(files).TurnPassword, "new");
    }
}

// Another user of the machine, in a folder anyone may enter and list, cannot read the password
// a save left, though it can read a file the player left open (so the check can fail).
TEST(RelaySettings, AnotherUserCannotReadTheSavedPassword) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as a second user";
    }
    const testing::TempFolder folder;
    GameSettings settings = FilesIn(folder);
    settings.Internet = Servers();
    SaveInternet(settings);
    // Both folders are opened so that only the file's own mode can refuse the second user. With a
    // closed folder on the way, the password would be unreachable whatever its mode.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.File("zoruka").c_str(), 0755), 0);
    const std::string open = folder.File("zoruka/open");
    testing::PutBytes(open, "x");
    ASSERT_EQ(::chmod(open.c_str(), 0644), 0);

    const auto readsAs = [](const std::string& path) {
        return testing::RunAsOrdinaryUser([&path] {
            const int fd = ::open(path.c_str(), O_RDONLY);
            // Only EACCES counts as a refusal. Another error, such as a missing file, gives 2 and
            // fails both expectations.
            return fd >= 0 ? 0 : errno == EACCES ? 1 : 2;
        });
    };
    EXPECT_EQ(readsAs(open), 0);
    EXPECT_EQ(readsAs(settings.TurnPasswordPath), 1);
}

}  // namespace
}  // namespace zoruka
