// Whatever the game saves reads back as saved, whatever else the file holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/sources.h"
#include "settings/fuzz/file_properties.h"
#include "settings/profile_file.h"
#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

using namespace std::string_literals;

namespace zoruka {
namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

// Mostly the values a player meets, often the edges of the range, sometimes anything.
std::int32_t AnyValue(std::mt19937& generator) {
    constexpr std::int32_t edges[] = {0, -1, 1, 2, 3, 13, 186, 1000, 3000, Min, Max};
    switch (generator() % 4) {
        case 0:
            return edges[generator() % std::size(edges)];
        case 1:
            return std::uniform_int_distribution<std::int32_t>(-100000, 100000)(generator);
        default:
            return std::uniform_int_distribution<std::int32_t>(Min, Max)(generator);
    }
}

GameSettings RandomSettings(std::mt19937& generator) {
    GameSettings s = InitialSettings();
    for (std::int32_t* field :
         {&s.Sound, &s.Beep, &s.Count, &s.Right, &s.Joker, &s.Joint, &s.Whole, &s.Candy, &s.Isse}) {
        *field = AnyValue(generator);
    }
    std::generate(s.Device.begin(), s.Device.end(), [&] { return AnyValue(generator); });
    s.Skill = static_cast<std::int32_t>(generator() % LevelCount);
    for (auto& keys : s.KeyCode) {
        std::generate(keys.begin(), keys.end(), [&] { return AnyValue(generator); });
    }
    for (LevelTimes& t : s.Times) {
        t = {AnyValue(generator), AnyValue(generator), AnyValue(generator),
             AnyValue(generator), AnyValue(generator), AnyValue(generator)};
    }
    for (ScoreTally& t : s.Scores) {
        t = {AnyValue(generator), AnyValue(generator), AnyValue(generator), AnyValue(generator),
             AnyValue(generator)};
    }
    for (LevelRecords& r : s.Records) {
        r = {AnyValue(generator), AnyValue(generator), AnyValue(generator), AnyValue(generator),
             AnyValue(generator)};
    }
    s.Zoom = std::uniform_int_distribution<std::int32_t>(SmallestZoom, LargestZoom)(generator);
    s.KeyCaps = AnyValue(generator);
    s.FullScreen = AnyValue(generator);
    return s;
}

enum class Save : std::uint8_t { Setup, Times, Scores, View };

// What a save of one kind writes, from saved into the record the file now holds.
void TakeSaved(GameSettings& held, const GameSettings& saved, Save save) {
    switch (save) {
        case Save::Setup: {
            const std::int32_t skipSoundError = held.SkipSoundError;  // read, never written
            const GameSettings others = held;
            held = saved;
            held.SkipSoundError = skipSoundError;
            held.Times = others.Times;
            held.Scores = others.Scores;
            held.Records = others.Records;
            held.Zoom = others.Zoom;
            held.KeyCaps = others.KeyCaps;
            held.FullScreen = others.FullScreen;
            break;
        }
        case Save::Times:
            held.Times = saved.Times;
            break;
        case Save::Scores:
            held.Scores = saved.Scores;
            held.Records = saved.Records;
            break;
        case Save::View:
            held.Zoom = saved.Zoom;
            held.KeyCaps = saved.KeyCaps;
            held.FullScreen = saved.FullScreen;
            break;
    }
}

// Files a save may meet: none, empty, edited by hand, from other line-end conventions.
const std::optional<std::string> StartingFiles[] = {
    std::nullopt,
    "",
    "; hand-edited\n[ setup ]\nsound = 1 ; loud\nSkipSoundError=-1\nhuman=\"0,1,2,3,4,5\"\n\n"s +
        "[Window]\nLeft=3\n\n[score]\nScore0='1,2,3'\n",
    "[Setup]\rSkill=9\r[Timer]\rTimer2=1,2\r[Other]\rx=y",
    "\xEF\xBB\xBF[Timer]\r\nTimer0=0\r\n[Setup]\r\nSkipSoundError=1\r\n[timer]\r\nTimer1=5\r\n",
    "[Setup]\nRival=" + std::string(300, '9') + "\nIsse=\0x\n[Score]"s,
};

TEST(SettingsFileRoundTrip, EverySavedValueReadsBackAsSaved) {
    std::mt19937 generator(7031);
    for (int round = 0; round < 300; ++round) {
        const testing::TempFolder folder;
        const std::string path = folder.File("ZORUKA.INI");
        const std::optional<std::string>& start =
            StartingFiles[generator() % std::size(StartingFiles)];
        if (start) {
            testing::PutBytes(path, *start);
        }
        // What the file holds: what it started with, then each section as it is saved.
        GameSettings held = InitialSettings();
        held.IniPath = path;
        LoadSettingsFile(held);

        GameSettings saved = RandomSettings(generator);
        saved.IniPath = path;
        SeededRandom random(static_cast<std::uint64_t>(round));
        // The sections are saved in any order and any number of times, as the menus allow, then
        // each once more; the whole record is read back after every save.
        std::vector<Save> saves(4);
        std::generate(saves.begin(), saves.end(), [&] { return Save(generator() % 4); });
        saves.insert(saves.end(), {Save::Setup, Save::Times, Save::Scores, Save::View});
        for (std::size_t step = 0; step < saves.size(); ++step) {
            switch (saves[step]) {
                case Save::Setup:
                    SaveSetup(saved);
                    break;
                case Save::Times:
                    SaveTimes(saved, random);
                    break;
                case Save::Scores:
                    SaveScores(saved, random);
                    break;
                case Save::View:
                    SaveView(saved);
                    break;
            }
            TakeSaved(held, saved, saves[step]);
            GameSettings loaded = InitialSettings();
            loaded.IniPath = path;
            LoadSettingsFile(loaded);
            ASSERT_EQ(SavedDifference(loaded, held), "")
                << "round " << round << ", save " << step << ", file:\n"
                << testing::FileBytes(path).value_or("(none)");
        }
    }
}

// The file is read once, at start-up; each save works on the file as it is then, so entries
// edited by hand in the meantime survive unless the save writes them itself.
TEST(SettingsFileRoundTrip, HandEditsBetweenSavesSurviveWhereTheSaveDoesNotWrite) {
    const testing::TempFolder folder;
    GameSettings settings = InitialSettings();
    settings.IniPath = folder.File("ZORUKA.INI");
    SaveSetup(settings);
    LoadSetup(settings);

    ProfileText edited(testing::FileBytes(settings.IniPath).value());
    edited.WriteString("Setup", "SkipSoundError", "-1");
    edited.WriteString("Setup", "Skill", "2");
    edited.WriteString("Window", "Left", "40");
    testing::PutBytes(settings.IniPath, edited.Content());

    settings.Beep = 0;
    SaveSetup(settings);
    const ProfileText after(testing::FileBytes(settings.IniPath).value());
    EXPECT_EQ(after.ReadInt("Setup", "SkipSoundError", 0), -1);
    EXPECT_EQ(after.ReadInt("Window", "Left", 0), 40);
    EXPECT_EQ(after.ReadInt("Setup", "Skill", -9), 0) << "the record's level is saved over it";
    EXPECT_EQ(after.ReadInt("Setup", "Beep", -9), 0);
}

}  // namespace
}  // namespace zoruka
