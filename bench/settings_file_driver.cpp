// One load, or one load and one save, of a settings file, for measuring a whole process (peak
// memory with /usr/bin/time -v); bench/settings_file_memory.sh runs it.
//
//   settings_file_driver make PATH BYTES    writes a file of about BYTES bytes
//   settings_file_driver load PATH          loads Setup, the timings and the scores
//   settings_file_driver save PATH          loads, then saves Setup with another level
//
// Prints the milliseconds the load and the save took.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "bench/settings_file_maker.h"
#include "settings/file_settings_storage.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

int Usage() {
    std::fputs("usage: settings_file_driver make PATH BYTES | load PATH | save PATH\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    const std::string_view mode = argv[1];
    const std::string path = argv[2];
    if (mode == "make" && argc == 4) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << zoruka::MakeSettingsFile(std::strtoull(argv[3], nullptr, 10));
        return 0;
    }
    if (mode != "load" && mode != "save") {
        return Usage();
    }
    zoruka::GameSettings settings = zoruka::InitialSettings();
    settings.IniPath = path;
    zoruka::FileSettingsStorage storage;
    auto start = std::chrono::steady_clock::now();
    storage.Load(settings);
    std::printf("load: %.1f ms (level %d)\n", MillisecondsSince(start), settings.Skill);
    if (mode == "save") {
        settings.Skill = (settings.Skill + 1) % zoruka::LevelCount;
        start = std::chrono::steady_clock::now();
        storage.SaveSetup(settings);
        std::printf("save: %.1f ms\n", MillisecondsSince(start));
    }
    return 0;
}
