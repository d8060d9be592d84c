// libFuzzer entry: arbitrary bytes as the settings file.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/fuzz/file_properties.h"

namespace {

// One folder per fuzzing process, in memory where the machine has such a folder, since every
// input is written, loaded and saved over.
std::string& Folder() {
    static std::string folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string name = (base / "zoruka-fuzz-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    Folder() = name;
    if (std::atexit(RemoveFolder) != 0) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(data, data + size);
    const std::string problem = zoruka::CheckSettingsFileBytes(bytes, Folder());
    if (!problem.empty()) {
        (void)std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
