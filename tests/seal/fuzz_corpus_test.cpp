// Replays the seal fuzzers' committed corpus (crashers included) in the normal build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "seal/fuzz/seal_properties.h"

namespace zoruka {
namespace {

// Reads the file whole, in binary so no byte is translated; a file that can't be opened comes back
// as an empty input.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SealFuzzCorpus, EveryInputKeepsWhatMustHold) {
    for (const char* target : {"invitation", "channel"}) {
        int inputs = 0;
        const std::filesystem::path folder = std::filesystem::path(ZORUKA_SEAL_CORPUS_DIR) / target;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::vector<std::uint8_t> input = Bytes(entry.path());
            // The folder's first letter picks the check, so a new target needs its own branch
            // here; an empty string means the input passed.
            const std::string problem =
                target[0] == 'i' ? CheckInvitationText(input) : CheckChannelInput(input);
            EXPECT_EQ(problem, "") << entry.path();
            ++inputs;
        }
        // Without this, an empty folder would pass with nothing replayed.
        EXPECT_GT(inputs, 0) << target;
    }
}

}  // namespace
}  // namespace zoruka
