// Replays the link fuzzers' committed corpus (crashers included) in the normal build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "link/fuzz/stream_properties.h"

namespace zoruka {
namespace {

// Stream buffer iterators copy the bytes raw, without skipping whitespace as formatted reading
// would.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LinkFuzzCorpus, EveryInputKeepsWhatMustHoldOnBothSides) {
    for (const char* side : {"host", "guest"}) {
        int inputs = 0;
        const std::filesystem::path folder = std::filesystem::path(ZORUKA_LINK_CORPUS_DIR) / side;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::vector<std::uint8_t> input = Bytes(entry.path());
            // The check returns its complaint as text, and empty text means that the input passed.
            // The first letter of the folder name picks the side to check.
            const std::string problem =
                side[0] == 'h' ? CheckHostStream(input) : CheckGuestStream(input);
            EXPECT_EQ(problem, "") << entry.path();
            ++inputs;
        }
        // Without this count an empty folder would pass, since the loop would have nothing to
        // check.
        EXPECT_GT(inputs, 0) << side;
    }
}

}  // namespace
}  // namespace zoruka
