// What each stored text reads as: one table from file bytes to the settings record.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "settings/fuzz/file_properties.h"
#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

using namespace std::string_literals;

namespace zoruka {
namespace {

// Where integer entries and record fields that are too large are expected to stop: 99999999999
// reads as this value in both Isse and Timer1. Skill gets level 0 for the same text, because only
// 0 to 2 are accepted as levels.
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// One row of the table. An absent File and an empty one are different inputs, though both should
// load as a first run.
struct LoadCase {
    const char* Name;
    // Nothing: there is no settings file at all.
    std::optional<std::string> File;
    // How the loaded record differs from a first run's.
    std::function<void(GameSettings&)> Differences;
};

// Rows that expect the initial record name this function, since calling an empty std::function
// would throw.
void NoDifferences(GameSettings& /*settings*/) {}

// Shared by the rows whose level 1 records differ only in spelling or trailing fields. Both
// records pass their checks: 1801 + 4900 + 17 = 6718 for the times and 1801 + 12 + 9999 = 11812
// for the tallies.
void Level1TimesAndTallies(GameSettings& s) {
    s.Times[1] = {700, 800, 900, 2500, 0, 0};
    s.Scores[1] = {10, 2, 0, 0, 0};
}

// Each record ends in a salt and a check, here 1801 plus all the fields before the check: Score0
// gives 1801 + 3 + 5 + 1 + 42 = 1852, and Human gives 1801 + 2 + 74 + 75 + 76 + 186 = 2214. Change
// a field and the check must change with it, or the row tests a failing record instead. The string
// must stay defined above LoadCases, which copies it during initialisation.
const std::string GameWrittenFile =
    "[Setup]\r\n"
    "Sound=0\r\n"
    "Beep=0\r\n"
    "Count=-1\r\n"
    "Right=-1\r\n"
    "Joker=0\r\n"
    "Joint=-1\r\n"
    "Whole=0\r\n"
    "Candy=0\r\n"
    "Skill=2\r\n"
    "Isse=32\r\n"
    "Human=2,74,75,76,186,2214\r\n"
    "Rival=1,65,83,68,70,2088\r\n"
    "[Timer]\r\n"
    "Timer0=700,800,900,2500,17,6718\r\n"
    "Timer1=1000,1000,1000,3000,0,7801\r\n"
    "Timer2=300,400,500,2000,7000,12001\r\n"
    "[Score]\r\n"
    "Score0=3,5,1,42,1852\r\n"
    "Score1=10,2,0,9999,11812\r\n"
    "Score2=7,7,7,100,1922\r\n";

// A row lists only what departs from InitialSettings, so any compared field it leaves out is
// expected to have its initial value. The all-zero records fail because even a sum of zeros needs
// 1801 as its check.
const LoadCase LoadCases[] = {
    {"no settings file: a first run", std::nullopt, NoDifferences},
    {"an empty file", "", NoDifferences},
    {"a file the game wrote", GameWrittenFile,
     [](GameSettings& s) {
         s.Sound = s.Beep = s.Joker = s.Whole = s.Candy = 0;
         s.Right = -1;
         s.Skill = 2;
         s.Isse = 32;
         s.Device = {DeviceKeybd, DeviceMouse};
         // Salt and check are expected as 0, although the file holds 17 and 6718. Timer1 needs no
         // line here because its 1000, 1000, 1000, 3000 are the built-in times.
         s.Times[0] = {700, 800, 900, 2500, 0, 0};
         s.Times[2] = {300, 400, 500, 2000, 0, 0};
         s.Scores[0] = {3, 5, 1, 0, 0};
         s.Scores[1] = {10, 2, 0, 0, 0};
         s.Scores[2] = {7, 7, 7, 0, 0};
     }},
    {"empty values read as their defaults; an empty side is a mouse player with keys 0",
     "[Setup]\nSound=\nBeep=\nRight=\nSkill=\nIsse=\nHuman=\nRival=\nSkipSoundError=\n"
     "[Timer]\nTimer1=\n[Score]\nScore1=\n",
     [](GameSettings& s) {
         // A key with no value is not the same as a missing key: without the Human and Rival lines
         // the sides keep their initial devices and keys.
         s.Device = {DeviceMouse, DeviceMouse};
         s.KeyCode = {};
     }},
    {"a flag stored by hand keeps its value",
     "[Setup]\nSound=1\nJoker=1\nBeep=7\nRight=-5\nWhole=2\n",
     [](GameSettings& s) {
         s.Sound = 1;
         s.Joker = 1;
         s.Beep = 7;
         s.Right = -5;
         s.Whole = 2;
     }},
    {"Skill 5 reads as level 0", "[Setup]\nSkill=5\n", NoDifferences},
    {"Skill -1 reads as level 0", "[Setup]\nSkill=-1\n", NoDifferences},
    {"Skill 3 reads as level 0", "[Setup]\nSkill=3\n", NoDifferences},
    {"Skill as a word reads as level 0", "[Setup]\nSkill=two\n", NoDifferences},
    {"Skill 2 stays 2", "[Setup]\nSkill=2\n", [](GameSettings& s) { s.Skill = 2; }},
    {"Skill read as an integer stops at a point", "[Setup]\nSkill=1.9\n",
     [](GameSettings& s) { s.Skill = 1; }},
    {"Skill beyond the 32-bit range reads as level 0", "[Setup]\nSkill=99999999999\n",
     NoDifferences},
    {"an integer entry beyond the range holds at its end", "[Setup]\nIsse=99999999999\n",
     [](GameSettings& s) { s.Isse = Max; }},
    {"an integer entry is decimal only", "[Setup]\nIsse=0x20\n",
     [](GameSettings& s) { s.Isse = 0; }},
    {"SkipSoundError -1 is read", "[Setup]\nSkipSoundError=-1\n",
     [](GameSettings& s) { s.SkipSoundError = -1; }},
    {"SkipSoundError 1 is read as stored", "[Setup]\nSkipSoundError=1\n",
     [](GameSettings& s) { s.SkipSoundError = 1; }},
    {"a tally raised by hand clears its level alone",
     "[Score]\nScore0=3,5,1,42,1852\nScore1=11,2,0,9999,11812\nScore2=7,7,7,100,1922\n",
     [](GameSettings& s) {
         // Score1 now adds up to 1801 + 13 + 9999 = 11813 against a stored 11812, so level 1 falls
         // back to its initial tallies while its neighbours load.
         s.Scores[0] = {3, 5, 1, 0, 0};
         s.Scores[2] = {7, 7, 7, 0, 0};
     }},
    {"a timing record that fails its check gives its level the built-in times",
     "[Timer]\nTimer0=700,800,900,2500,17,6719\nTimer1=700,800,900,2500,17,6718\n",
     [](GameSettings& s) { s.Times[1] = {700, 800, 900, 2500, 0, 0}; }},
    {"a side record that fails its check keeps its keys and plays with the mouse",
     "[Setup]\nHuman=2,10,20,30,40,9999\nRival=0,65,83,68,71,2087\n",
     [](GameSettings& s) {
         // Human adds up to 1903, not 9999, and Rival to 2088, not 2087. Only the device is
         // replaced; the four keys are taken from the failed record.
         s.Device = {DeviceMouse, DeviceMouse};
         s.KeyCode = {{{10, 20, 30, 40}, {65, 83, 68, 71}}};
     }},
    {"a score record of its three tallies alone fails", "[Score]\nScore1=3,5,1\n", NoDifferences},
    {"a record with extra fields passes with its check in place",
     "[Timer]\nTimer1=700,800,900,2500,17,6718,55,66\n[Score]\nScore1=10,2,0,9999,11812,-4\n",
     Level1TimesAndTallies},
    {"a record with a field too many before its check fails",
     "[Score]\nScore1=10,2,0,9999,0,11812\n", NoDifferences},
    {"a device outside 0..2 with a passing check stays as stored",
     "[Setup]\nRival=3,65,83,68,70,2090\n", [](GameSettings& s) { s.Device[1] = 3; }},
    {"names in any case, with blanks around them",
     "[ setup ]\n  SKILL = 2 \n[TIMER]\ntimer1 = 700,800,900,2500,17,6718\n"
     "[score]\n\tSCORE1\t=\t10,2,0,9999,11812\n",
     [](GameSettings& s) {
         s.Skill = 2;
         Level1TimesAndTallies(s);
     }},
    {"a quoted record",
     "[Setup]\nHuman=\"2,74,75,76,186,2214\"\n[Score]\nScore1='10,2,0,9999,11812'\n",
     [](GameSettings& s) {
         s.Device[0] = DeviceKeybd;
         s.Scores[1] = {10, 2, 0, 0, 0};
     }},
    {"blanks inside a record and fields with fractions and exponents",
     "[Timer]\nTimer1= 699.5 , 8 0 0.49,9e2,\t25e2,17 ,6718\n",
     [](GameSettings& s) { s.Times[1] = {700, 800, 900, 2500, 0, 0}; }},
    {"a check beyond the 199 characters a read sees is lost",
     "[Timer]\nTimer1=700,800,900,2500,17," + std::string(200, ' ') + "6718\n", NoDifferences},
    {"a field beyond the 32-bit range holds at its end",
     "[Timer]\nTimer1=99999999999,0,0,0,0,2522\n",
     [](GameSettings& s) { s.Times[1] = {Max, 0, 0, 0, 0, 0}; }},
    {"a sum beyond 32 bits wraps around", "[Score]\nScore1=2147483647,1,0,0,1079\n",
     [](GameSettings& s) {
         // Adding 1 to the largest tally takes the sum out of range, but the tallies themselves
         // must load unchanged.
         s.Scores[1] = {Max, 1, 0, 0, 0};
     }},
    {"negative tallies pass with their check", "[Score]\nScore1=-5,-6,-7,123,1906\n",
     [](GameSettings& s) {
         // The sum is signed: 1801 - 18 + 123 = 1906.
         s.Scores[1] = {-5, -6, -7, 0, 0};
     }},
    {"an all-zero record fails", "[Timer]\nTimer1=0,0,0,0,0,0\n[Score]\nScore1=0,0,0,0,0\n",
     NoDifferences},
    {"the first of two keys and of two sections counts",
     "[Setup]\nSkill=1\nskill=2\n[Setup]\nSkill=2\nIsse=32\n",
     [](GameSettings& s) { s.Skill = 1; }},
    {"CR line ends", "[Setup]\rSkill=2\rIsse=32\r[Timer]\rTimer1=700,800,900,2500,17,6718",
     [](GameSettings& s) {
         s.Skill = 2;
         s.Isse = 32;
         // This last line has no line end at all and must still be read.
         s.Times[1] = {700, 800, 900, 2500, 0, 0};
     }},
    {"a NUL ends a value", "[Setup]\nSkill=2\0 9\nIsse=3\0\n"s,
     [](GameSettings& s) {
         // The s suffix on the text keeps the bytes after the first NUL; as a plain literal the
         // file would stop there and Isse would never be written.
         s.Skill = 2;
         s.Isse = 3;
     }},
    {"bytes outside ASCII change nothing the game reads",
     "; \x83\x5B\x83\x8B\x83\x4A \xE3\x82\xBE\n[Setup]\nIsse=32\xE3\x82\xBE\nName=\xFF\xFE\n"
     "[\xE3\x82\xBE]\nSkill=2\n",
     [](GameSettings& s) { s.Isse = 32; }},
    {"a byte order mark before the first section", "\xEF\xBB\xBF[Setup]\r\nSkill=2\r\n",
     [](GameSettings& s) { s.Skill = 2; }},
    {"unknown sections and entries are passed over",
     "[Window]\nSkill=2\n[Setup]\nColour=blue\n;Skill=1\n#Isse=5\n[Score]\nSound=0\n",
     NoDifferences},
};

TEST(SettingsFileLoad, StoredTextReadsAsTheRulesSay) {
    for (const LoadCase& c : LoadCases) {
        // A new folder for each row, so that no file from an earlier row is there when a row
        // expects none.
        const testing::TempFolder folder;
        const std::string path = folder.File("ZORUKA.INI");
        if (c.File) {
            testing::PutBytes(path, *c.File);
        }
        // The record is all zero at start-up, so every field must come from the loads.
        GameSettings loaded;
        // The loads receive nothing but the record, so the path has to be in it before the first
        // of them.
        loaded.IniPath = path;
        LoadSetup(loaded);
        LoadTimes(loaded);
        LoadScores(loaded);

        // Starts from the first-run values while the loaded record starts from zero, so a default
        // that a load fails to fill in shows up as a difference.
        GameSettings expected = InitialSettings();
        expected.IniPath = path;
        c.Differences(expected);
        // Compares the two descriptions, so a field that DescribeSettings leaves out is not
        // checked here.
        EXPECT_EQ(DescribeSettings(loaded), DescribeSettings(expected)) << c.Name;
        // For the row without a file this also requires that the loads did not create one, as an
        // empty file does not equal an absent one.
        EXPECT_EQ(testing::FileBytes(path), c.File) << c.Name << ": a load changed the file";
    }
}

}  // namespace
}  // namespace zoruka
