// The Network section: the port a hosted match listens on and the address joined last, read
// leniently, never read as anything a socket could not be given, and saved beside the other
// sections without touching them.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

// The settings of a file at path, with the Network section as given.
GameSettings FileAt(const std::string& path, NetworkSettings network = {}) {
    GameSettings settings = InitialSettings();
    settings.IniPath = path;
    // The section is taken by value and moved in, so callers can pass a braced pair; without one,
    // the port and address are those of a default NetworkSettings.
    settings.Network = std::move(network);
    return settings;
}

NetworkSettings ReadNetwork(const std::string& path) {
    // The load starts from values that no case expects, so an entry that is missing or refused
    // must be reset to its default, not left as it was.
    GameSettings settings = FileAt(path, {1, "left over"});
    LoadNetwork(settings);
    return settings.Network;
}

TEST(NetworkSection, ReadsOnlyUsablePortsAndAddresses) {
    // Ports from 1024 to 65535 are kept and others fall back to the default: 1023 and 65536 are
    // the nearest refused ones. An address with a slash, a space, a semicolon or a non-ASCII byte
    // is read as empty. Names match in either case, and spaces round the equals sign and quotes
    // round the value are dropped.
    const struct {
        const char* File;
        std::int32_t Port;
        const char* Address;
    } cases[] = {
        {"", DefaultPort, ""},
        {"[Setup]\r\nSkill=1\r\n", DefaultPort, ""},
        {"[Network]\r\nPort=50000\r\nAddress=127.0.0.1\r\n", 50000, "127.0.0.1"},
        {"[network]\nport = 1024\naddress = [::1]\n", 1024, "[::1]"},
        {"[Network]\r\nPort=65535\r\nAddress=\"game-box.example\"\r\n", 65535, "game-box.example"},
        {"[Network]\r\nAddress=fe80::1%eth0\r\n", DefaultPort, "fe80::1%eth0"},
        {"[Network]\r\nPort=1023\r\n", DefaultPort, ""},
        {"[Network]\r\nPort=65536\r\n", DefaultPort, ""},
        {"[Network]\r\nPort=0\r\n", DefaultPort, ""},
        {"[Network]\r\nPort=-47352\r\n", DefaultPort, ""},
        {"[Network]\r\nPort=port\r\n", DefaultPort, ""},
        {"[Network]\r\nAddress=/etc/passwd\r\n", DefaultPort, ""},
        {"[Network]\r\nAddress=a b\r\n", DefaultPort, ""},
        {"[Network]\r\nAddress=host;rm\r\n", DefaultPort, ""},
        {"[Network]\r\nAddress=\xe3\x81\x82\r\n", DefaultPort, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        // Each case has its own folder, so no file is left over from the one before.
        const testing::TempFolder folder;
        const std::string path = folder.File("ZORUKA.INI");
        testing::PutBytes(path, c.File);
        const NetworkSettings network = ReadNetwork(path);
        EXPECT_EQ(network.Port, c.Port);
        EXPECT_EQ(network.Address, c.Address);
    }
}

TEST(NetworkSection, IsReadAtStartUpWithTheOtherSections) {
    const testing::TempFolder folder;
    const std::string path = folder.File("ZORUKA.INI");
    testing::PutBytes(path, "[Setup]\r\nSkill=2\r\n[Network]\r\nPort=50000\r\nAddress=::1\r\n");
    GameSettings settings = FileAt(path);
    LoadSettingsFile(settings);
    EXPECT_EQ(settings.Skill, 2);
    EXPECT_EQ(settings.Network, (NetworkSettings{50000, "::1"}));
}

TEST(NetworkSection, IsSavedInItsOwnSectionAndSurvivesARestart) {
    const testing::TempFolder folder;
    const std::string path = folder.File("ZORUKA.INI");
    // There is no Network section here, so the first save has to add one at the end. The whole
    // file is compared byte for byte, which also covers the comment, the blank line and the
    // scores.
    const std::string before =
        "; mine\r\n[Setup]\r\nSound=1\r\nSkill=2\r\n\r\n[Score]\r\nScore0=3,1,0,17,1822\r\n";
    testing::PutBytes(path, before);
    SaveNetwork(FileAt(path, {50123, "[::1]"}));
    EXPECT_EQ(testing::FileBytes(path), before + "[Network]\r\nPort=50123\r\nAddress=[::1]\r\n");
    // The second save must change the entries in place: a second Network section, or a repeated
    // key, would fail the comparison.
    SaveNetwork(FileAt(path, {47000, "host.example"}));
    EXPECT_EQ(testing::FileBytes(path),
              before + "[Network]\r\nPort=47000\r\nAddress=host.example\r\n");
    const NetworkSettings again = ReadNetwork(path);
    EXPECT_EQ(again.Port, 47000);
    EXPECT_EQ(again.Address, "host.example");
    // What could not be read back usefully is not written.
    SaveNetwork(FileAt(path, {80, "a\r\n[Setup]"}));
    // Port 80 is below 1024, so 47352 is written instead. The line break in the address would have
    // started a second Setup section in the file, so the address is written empty.
    EXPECT_EQ(testing::FileBytes(path), before + "[Network]\r\nPort=47352\r\nAddress=\r\n");
}

}  // namespace
}  // namespace zoruka
