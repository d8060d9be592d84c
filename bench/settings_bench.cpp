// Loading and saving the settings file: a file of the game's sections alone beside one of
// 50 MB that holds many sections of other programs, in the same run, so that the cost of the
// file's size shows as a ratio. bench/settings_file_memory.sh gives the peak memory.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "bench/settings_file_maker.h"
#include "engine/sources.h"
#include "settings/file_settings_storage.h"

namespace zoruka {
namespace {

constexpr std::int64_t TinyFile = 0;
constexpr std::int64_t LargeFile = 50'000'000;

// One scratch folder for the run, removed at exit.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zoruka-settings-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ScratchFolder(ScratchFolder&&) = delete;
    ScratchFolder& operator=(ScratchFolder&&) = delete;
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    [[nodiscard]] const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The file of the given size, written afresh so that saves of earlier benchmarks do not count.
std::string FreshFile(std::int64_t bytes) {
    static const ScratchFolder folder;
    static std::map<std::int64_t, std::string> contents;
    auto [content, made] = contents.try_emplace(bytes);
    if (made) {
        content->second = MakeSettingsFile(static_cast<std::size_t>(bytes));
    }
    std::string path = folder.Path() + "/ZORUKA" + std::to_string(bytes) + ".INI";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content->second;
    return path;
}

GameSettings Loaded(const std::string& path) {
    GameSettings settings = InitialSettings();
    settings.IniPath = path;
    FileSettingsStorage().Load(settings);
    return settings;
}

// What the made file holds; a load that reads anything else is not worth timing.
bool ReadsTheMadeFile(const GameSettings& settings) {
    return settings.Skill == 1 && settings.Right == 0 && settings.Device[0] == DeviceMouse &&
           settings.KeyCode[1][3] == 70 && settings.Scores[0].Win == 3 &&
           settings.Scores[2].Draw == 1 && settings.Times[1].Paso == 700 &&
           settings.Times[2].Lock == 2000;
}

void SetFileCounters(benchmark::State& state) {
    state.counters["file MB"] = static_cast<double>(state.range(0)) / 1e6;
}

// Start-up: Setup, then the timings, then the scores.
void BM_LoadAllSections(benchmark::State& state) {
    const std::string path = FreshFile(state.range(0));
    for (auto _ : state) {
        GameSettings settings = Loaded(path);
        benchmark::DoNotOptimize(settings);
        if (!ReadsTheMadeFile(settings)) {
            state.SkipWithError("the load did not read the file's values");
            break;
        }
    }
    SetFileCounters(state);
}
BENCHMARK(BM_LoadAllSections)->Arg(TinyFile)->Arg(LargeFile)->Unit(benchmark::kMillisecond);

// A level chosen from the menu: every save changes the level, so every save replaces the file.
void BM_SaveSetup(benchmark::State& state) {
    const std::string path = FreshFile(state.range(0));
    GameSettings settings = Loaded(path);
    for (auto _ : state) {
        settings.Skill = (settings.Skill + 1) % LevelCount;
        SaveSetup(settings);
    }
    SetFileCounters(state);
}
BENCHMARK(BM_SaveSetup)->Arg(TinyFile)->Arg(LargeFile)->Unit(benchmark::kMillisecond);

// The end of a match: the tallies with fresh salts.
void BM_SaveScores(benchmark::State& state) {
    const std::string path = FreshFile(state.range(0));
    GameSettings settings = Loaded(path);
    SeededRandom random(5);
    for (auto _ : state) {
        ++settings.Scores[settings.Skill].Win;
        SaveScores(settings, random);
    }
    SetFileCounters(state);
}
BENCHMARK(BM_SaveScores)->Arg(TinyFile)->Arg(LargeFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zoruka

BENCHMARK_MAIN();
