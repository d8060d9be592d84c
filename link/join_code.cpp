/*
 * Draws the numbers that let a guest in or back, and compares tokens.
 */
#include "link/join_code.h"

#include <algorithm>
#include <random>

namespace zoruka {

std::uint32_t DrawJoinCode() {
    std::random_device source;
    std::uniform_int_distribution<std::uint32_t> digits(0, HighestJoinCode);
    return digits(source);
}

RejoinToken DrawRejoinToken() {
    std::random_device source;
    // The standard distribution takes no byte-sized type, hence the cast below.
    std::uniform_int_distribution<unsigned int> byte(0, 255);
    RejoinToken token{};
    // HostLink::Admit reads a default token as a fresh join, so one is drawn again.
    while (token == RejoinToken{}) {
        std::generate(token.begin(), token.end(),
                      [&] { return static_cast<std::uint8_t>(byte(source)); });
    }
    return token;
}

bool SameToken(const RejoinToken& a, const RejoinToken& b) {
    unsigned int difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A differing bit stays set to the end: 5 ^ 4 leaves 1.
        difference |= static_cast<unsigned int>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace zoruka
