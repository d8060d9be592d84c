/*
 * Draws a uniformly distributed code from 0 to HighestJoinCode, both ends included.
 */
#include "link/join_code.h"

#include <random>

#include "link/messages.h"

namespace zoruka {

std::uint32_t DrawJoinCode() {
    std::random_device source;
    std::uniform_int_distribution<std::uint32_t> digits(0, HighestJoinCode);
    return digits(source);
}

}  // namespace zoruka
