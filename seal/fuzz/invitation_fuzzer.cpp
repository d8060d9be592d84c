// libFuzzer entry: any text pasted as an invitation or as a reply.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "seal/fuzz/seal_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = zoruka::CheckInvitationText(std::span(data, size));
    if (!problem.empty()) {
        (void)std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
