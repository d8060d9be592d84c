// What each save writes: one table from the settings record (and the file as it was) to the
// exact bytes of the file afterwards, kept as golden files.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "settings/settings_file.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

struct SaveCase {
    // The golden file is "<name>.INI".
    const char* Name;
    // The golden file the settings file starts as, or nothing for no file at all.
    const char* Before;
    // Changes the record as the program would, and saves.
    std::function<void(GameSettings&, RandomSource&)> ChangeAndSave;
};

void LoadAll(GameSettings& s) {
    LoadSetup(s);
    LoadTimes(s);
    LoadScores(s);
}

const SaveCase SaveCases[] = {
    // A new file in CR LF, its lines in the order of the saves; SkipSoundError stays out of
    // it even when set.
    {"first_run_setup", nullptr,
     [](GameSettings& s, RandomSource& /*random*/) {
         s.SkipSoundError = -1;
         SaveSetup(s);
     }},
    {"first_run_every_section", nullptr,
     [](GameSettings& s, RandomSource& random) {
         SaveSetup(s);
         SaveTimes(s, random);
         SaveScores(s, random);
     }},
    // Loaded, changed by the level menu, saved: a hand-set 1 is written back as 1, the file's
    // spellings, spacing, comments, unknown entries and sections and SkipSoundError stay, and
    // missing keys join the section before its blank lines.
    {"hand_edited_setup", "hand_edited_setup.before.INI",
     [](GameSettings& s, RandomSource& /*random*/) {
         LoadAll(s);
         s.Skill = 2;
         SaveSetup(s);
     }},
    // The end of a match and a Clear button: only the values of the score records change.
    {"scores_into_game_file", "scores_into_game_file.before.INI",
     [](GameSettings& s, RandomSource& random) {
         LoadAll(s);
         s.Scores[2].Win += 1;
         SaveScores(s, random);
         ClearScores(s, 0);
         SaveScores(s, random);
     }},
    {"scores_cleared_at_every_level", "scores_into_game_file.before.INI",
     [](GameSettings& s, RandomSource& random) {
         LoadAll(s);
         ClearScores(s, 3);
         SaveScores(s, random);
     }},
    // Extreme numbers are written as plain decimals; a section goes after a line end that the
    // file lacked.
    {"times_without_final_line_end", "times_without_final_line_end.before.INI",
     [](GameSettings& s, RandomSource& random) {
         s.Times[0] = {Max, Min, 0, -1, 0, 0};
         s.Times[1] = {1, 2, 3, 4, 0, 0};
         s.Times[2] = {Max, Max, Max, Max, 0, 0};
         SaveTimes(s, random);
     }},
    // A lone side record; the new line ends in CR like the file's own lines.
    {"side_record_in_cr_file", "side_record_in_cr_file.before.INI",
     [](GameSettings& s, RandomSource& /*random*/) {
         s.Device[1] = 3;
         s.KeyCode[1] = {-1, 0, 255, Min};
         WriteSideRecord(s, 1, "Rival");
         s.Device[0] = DeviceKeybd;
         WriteSideRecord(s, 0, "Human");
     }},
    // Writes go to the first of two sections of one name.
    {"duplicate_sections", "duplicate_sections.before.INI",
     [](GameSettings& s, RandomSource& random) {
         LoadAll(s);
         SaveSetup(s);
         SaveScores(s, random);
     }},
};

std::string GoldenPath(const std::string& name) {
    return std::string(ZORUKA_GOLDEN_DIR) + "/" + name;
}

TEST(SettingsFileSave, RecordWritesTheGoldenText) {
    for (const SaveCase& c : SaveCases) {
        const testing::TempFolder folder;
        const std::string path = folder.File("ZORUKA.INI");
        if (c.Before != nullptr) {
            const std::optional<std::string> before = testing::FileBytes(GoldenPath(c.Before));
            ASSERT_TRUE(before) << c.Name;
            testing::PutBytes(path, *before);
        }
        GameSettings settings = InitialSettings();
        settings.IniPath = path;
        testing::ScriptedRandom random({0.25, 0.5, 0.75});
        c.ChangeAndSave(settings, random);

        const std::optional<std::string> written = testing::FileBytes(path);
        const std::optional<std::string> golden =
            testing::FileBytes(GoldenPath(std::string(c.Name) + ".INI"));
        ASSERT_TRUE(written) << c.Name;
        if (written != golden) {
            // Kept for a look at the difference, never compared against.
            std::filesystem::create_directories(ZORUKA_GOLDEN_ACTUAL_DIR);
            testing::PutBytes(std::string(ZORUKA_GOLDEN_ACTUAL_DIR) + "/" + c.Name + ".INI",
                              *written);
        }
        EXPECT_EQ(written, golden) << c.Name << ": written file differs from the golden one; "
                                   << "see " << ZORUKA_GOLDEN_ACTUAL_DIR;
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"ZORUKA.INI"}) << c.Name;
    }
}

// The salt and check of each record are kept in the record, afresh at each save.
TEST(SettingsFileSave, SaltsAndChecksAreDrawnAtEverySave) {
    const testing::TempFolder folder;
    GameSettings settings = InitialSettings();
    settings.IniPath = folder.File("ZORUKA.INI");
    settings.Scores[1] = {4, 5, 6, 0, 0};
    // A save draws the tallies' three salts, then the records' three.
    testing::ScriptedRandom random({0.0, 0.5, 0.9999999999999999, 0.1, 0.2, 0.3, 0.4});
    SaveScores(settings, random);
    EXPECT_EQ(settings.Scores[0].Salt, 0);
    EXPECT_EQ(settings.Scores[1].Salt, 5003);
    EXPECT_EQ(settings.Scores[2].Salt, ScoreSaltBound - 1);
    EXPECT_EQ(settings.Scores[1].Check, 1801 + 4 + 5 + 6 + 5003);
    EXPECT_EQ(settings.Records[0].Salt, 997);
    EXPECT_EQ(settings.Records[2].Check, 1801 + 2991);
    const std::string first = *testing::FileBytes(settings.IniPath);
    SaveScores(settings, random);
    EXPECT_EQ(settings.Scores[0].Salt, 4002);
    EXPECT_NE(*testing::FileBytes(settings.IniPath), first);

    testing::ScriptedRandom timing({0.5});
    SaveTimes(settings, timing);
    EXPECT_EQ(settings.Times[2].Salt, TimingSaltBound / 2);
    EXPECT_EQ(settings.Times[2].Check, 1801 + 6000 + TimingSaltBound / 2);
}

// A generator that strays outside [0, 1) still gives salts below their bound.
TEST(SettingsFileSave, SaltsStayInBoundsForAnyFraction) {
    const testing::TempFolder folder;
    GameSettings settings = InitialSettings();
    settings.IniPath = folder.File("ZORUKA.INI");
    testing::ScriptedRandom random({1.0, -0.5, std::numeric_limits<double>::quiet_NaN()});
    SaveScores(settings, random);
    EXPECT_EQ(settings.Scores[0].Salt, ScoreSaltBound - 1);
    EXPECT_EQ(settings.Scores[1].Salt, 0);
    EXPECT_EQ(settings.Scores[2].Salt, 0);
}

}  // namespace
}  // namespace zoruka
