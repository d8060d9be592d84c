/*
 * Checks the settings readers, loaders and savers against arbitrary file bytes and returns an
 * empty string, or a text describing the first problem found. CheckSettingsFileBytes drives it:
 * the number and record readers run on each line, then the bytes are written to a file and loaded,
 * the separate loads are compared with the start-up load, and finally each save must read back.
 * The file has a fixed name in the given folder, so checks running at the same time need separate
 * folders.
 */
#include "settings/fuzz/file_properties.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/sources.h"
#include "settings/number_reading.h"
#include "settings/settings_file.h"

namespace zoruka {
namespace {

void PutFile(const std::string& path, std::string_view bytes) {
    // Binary mode keeps the bytes free of newline translation, and truncation removes what an
    // earlier check left. The stream closes on return, before the loaders open the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Finds lowerName anywhere, not just in a section header, and folds only A to Z in the bytes, so
// lowerName must be given in lower case. A chance match merely makes CheckLoaded less strict.
bool Mentions(std::string_view bytes, std::string_view lowerName) {
    std::string lower(bytes);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower.find(lowerName) != std::string::npos;
}

// The help path and wave device count serve as markers: CheckLoaded reports a load that changes
// either.
GameSettings Unloaded(const std::string& path) {
    GameSettings settings = InitialSettings();
    settings.IniPath = path;
    settings.HelpPath = "help";
    settings.WaveDevices = 1;
    return settings;
}

GameSettings LoadAllFrom(const std::string& path) {
    GameSettings settings = Unloaded(path);
    LoadSetup(settings);
    LoadTimes(settings);
    LoadScores(settings);
    LoadRecords(settings);
    LoadView(settings);
    return settings;
}

// What the loaders may give: a level in range, nothing outside the file's sections touched,
// and, for a section the bytes cannot even name, the built-in values.
std::string CheckLoaded(std::string_view bytes, const GameSettings& loaded) {
    if (loaded.Skill < 0 || loaded.Skill >= LevelCount) {
        return "Skill outside 0..2: " + std::to_string(loaded.Skill);
    }
    if (loaded.HelpPath != "help" || loaded.WaveDevices != 1) {
        return "a load changed a field the file does not hold";
    }
    if (loaded.Zoom < SmallestZoom || loaded.Zoom > LargestZoom) {
        return "a zoom outside the window's sizes: " + std::to_string(loaded.Zoom);
    }
    const GameSettings initial = InitialSettings();
    // Starting from a copy of loaded means that a group whose section name occurs in the bytes is
    // compared with itself. Only groups set back to their initial values below can differ, apart
    // from Salt and Check, which are expected to be 0 after a load.
    GameSettings expected = loaded;
    for (std::size_t level = 0; level < LevelCount; ++level) {
        expected.Times[level].Salt = expected.Times[level].Check = 0;
        expected.Scores[level].Salt = expected.Scores[level].Check = 0;
        expected.Records[level].Salt = expected.Records[level].Check = 0;
        if (!Mentions(bytes, "timer")) {
            expected.Times[level] = initial.Times[level];
        }
        if (!Mentions(bytes, "score")) {
            expected.Scores[level] = initial.Scores[level];
        }
        if (!Mentions(bytes, "record")) {
            expected.Records[level] = initial.Records[level];
        }
    }
    if (!Mentions(bytes, "view")) {
        expected.Zoom = initial.Zoom;
        expected.KeyCaps = initial.KeyCaps;
        expected.FullScreen = initial.FullScreen;
    }
    if (!Mentions(bytes, "setup")) {
        // Works the other way round: starts from the built-in values and copies back the fields
        // that do not belong to the setup section. A new field of another section must be copied
        // here too, or it would be held to its built-in value.
        GameSettings setup = initial;
        setup.IniPath = loaded.IniPath;
        setup.HelpPath = loaded.HelpPath;
        setup.WaveDevices = loaded.WaveDevices;
        setup.Times = expected.Times;
        setup.Scores = expected.Scores;
        setup.Records = expected.Records;
        setup.Zoom = expected.Zoom;
        setup.KeyCaps = expected.KeyCaps;
        setup.FullScreen = expected.FullScreen;
        expected = setup;
    }
    if (!(expected == loaded)) {
        return "loaded values the rules do not allow:\n  got      " + DescribeSettings(loaded) +
               "\n  expected " + DescribeSettings(expected);
    }
    return {};
}

std::string CheckReaders(std::string_view bytes) {
    std::istringstream lines{std::string(bytes)};
    std::string line;
    while (std::getline(lines, line)) {
        const std::int32_t number = ReadNumber(line);
        if (ReadNumber(std::to_string(number)) != number) {
            return "ReadNumber does not read back its own " + std::to_string(number);
        }
        std::string packed = line;
        // Blanks go even between digits, so "1 2" has to read the same as "12".
        std::erase_if(packed, [](char c) { return c == ' ' || c == '\t'; });
        if (ReadNumber(packed) != number) {
            return "blanks changed what ReadNumber reads in: " + line;
        }
        std::array<std::int32_t, 6> record{};
        SplitRecord(line, record);
        std::array<std::int32_t, 6> again{};
        // Compares the split fields and not the text, since a joined record may be written
        // differently from the line it came from.
        SplitRecord(JoinRecord(record, 6), again);
        if (again != record) {
            return "a joined record does not split back: " + line;
        }
    }
    return {};
}

}  // namespace

// Without salts and checks, settings that differ only in those give the same text.
std::string DescribeSettings(const GameSettings& s, bool withSaltsAndChecks) {
    std::ostringstream out;
    out << "Help=" << s.HelpPath << " Ini=" << s.IniPath << " Waves=" << s.WaveDevices
        << " Sound=" << s.Sound << " Beep=" << s.Beep << " Count=" << s.Count
        << " Right=" << s.Right << " Joker=" << s.Joker << " Joint=" << s.Joint
        << " Whole=" << s.Whole << " Candy=" << s.Candy << " Isse=" << s.Isse
        << " SkipSoundError=" << s.SkipSoundError << " Skill=" << s.Skill;
    for (std::size_t side = 0; side < SideCount; ++side) {
        out << " Side" << side << "=" << s.Device[side];
        for (const std::int32_t key : s.KeyCode[side]) {
            out << "," << key;
        }
    }
    for (std::size_t level = 0; level < LevelCount; ++level) {
        const LevelTimes& t = s.Times[level];
        out << " Times" << level << "=" << t.Paso << "," << t.Open << "," << t.Foul << ","
            << t.Lock;
        if (withSaltsAndChecks) {
            out << "," << t.Salt << "," << t.Check;
        }
    }
    for (std::size_t level = 0; level < LevelCount; ++level) {
        const ScoreTally& t = s.Scores[level];
        out << " Scores" << level << "=" << t.Win << "," << t.Lose << "," << t.Draw;
        if (withSaltsAndChecks) {
            out << "," << t.Salt << "," << t.Check;
        }
    }
    for (std::size_t level = 0; level < LevelCount; ++level) {
        const LevelRecords& r = s.Records[level];
        out << " Records" << level << "=" << r.Streak << "," << r.LongestStreak << ","
            << r.FastestWin;
        if (withSaltsAndChecks) {
            out << "," << r.Salt << "," << r.Check;
        }
    }
    out << " Zoom=" << s.Zoom << " KeyCaps=" << s.KeyCaps << " FullScreen=" << s.FullScreen;
    return out.str();
}

// Leaves only the differences that count when a save is read back: Salt and Check become 0, and
// the two view flags become FlagOn or FlagOff as KeyCapsOn and FullScreenOn read them, so
// different raw values with the same meaning compare equal.
GameSettings SavedForm(const GameSettings& settings) {
    GameSettings form = settings;
    for (std::size_t level = 0; level < LevelCount; ++level) {
        form.Times[level].Salt = form.Times[level].Check = 0;
        form.Scores[level].Salt = form.Scores[level].Check = 0;
        form.Records[level].Salt = form.Records[level].Check = 0;
    }
    form.KeyCaps = KeyCapsOn(settings) ? FlagOn : FlagOff;
    form.FullScreen = FullScreenOn(settings) ? FlagOn : FlagOff;
    return form;
}

std::string SavedDifference(const GameSettings& read, const GameSettings& saved) {
    if (SavedForm(read) == SavedForm(saved)) {
        return {};
    }
    return "saved values do not read back:\n  saved " + DescribeSettings(SavedForm(saved)) +
           "\n  read  " + DescribeSettings(SavedForm(read));
}

std::string CheckSettingsFileBytes(std::string_view bytes, const std::string& folder) {
    if (std::string problem = CheckReaders(bytes); !problem.empty()) {
        return problem;
    }
    const std::string path = folder + "/FUZZ.INI";
    PutFile(path, bytes);
    GameSettings loaded = LoadAllFrom(path);
    if (std::string problem = CheckLoaded(bytes, loaded); !problem.empty()) {
        return problem;
    }
    // A fresh Unloaded gives the start-up load the same starting point that LoadAllFrom had.
    GameSettings atStartUp = Unloaded(path);
    LoadSettingsFile(atStartUp);
    if (!(atStartUp == loaded)) {
        return "the start-up load reads otherwise than the separate loads:\n  start-up " +
               DescribeSettings(atStartUp) + "\n  loads    " + DescribeSettings(loaded);
    }
    // Each save rewrites its sections with the values just read: the whole record reads back
    // the same after every one of them.
    SeededRandom random(bytes.size());
    // The lambdas hold loaded by reference, so whatever SaveTimes and SaveScores change in it is
    // what later saves and comparisons use. Seeding from the byte count gives the same seed
    // whenever the same bytes are checked again.
    const std::array<std::function<void()>, 4> saves = {
        [&] { SaveSetup(loaded); }, [&] { SaveTimes(loaded, random); },
        [&] { SaveScores(loaded, random); }, [&] { SaveView(loaded); }};
    // The file is not reset between saves, and all of it is loaded again after each one, so damage
    // that a save does to another section is reported at that save.
    for (const std::function<void()>& save : saves) {
        save();
        if (std::string problem = SavedDifference(LoadAllFrom(path), loaded); !problem.empty()) {
            return problem;
        }
    }
    return {};
}

}  // namespace zoruka
