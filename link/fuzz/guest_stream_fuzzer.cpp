// libFuzzer entry: arbitrary bytes from the host to a welcomed guest.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "link/fuzz/stream_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = zoruka::CheckGuestStream(std::span(data, size));
    if (!problem.empty()) {
        (void)std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
