// Replays the fuzzer's committed corpus (crashers included) in the normal build.

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/fuzz/file_properties.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

TEST(SettingsFileCorpus, EveryInputLoadsToAllowedValuesAndSavesBack) {
    int inputs = 0;
    const testing::TempFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(ZORUKA_FUZZ_CORPUS_DIR)) {
        const std::optional<std::string> bytes = testing::FileBytes(entry.path().string());
        ASSERT_TRUE(bytes) << entry.path();
        EXPECT_EQ(CheckSettingsFileBytes(*bytes, folder.Path()), "") << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace zoruka
