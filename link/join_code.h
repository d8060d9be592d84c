#pragma once
// The six-digit code a guest must give to join: drawn from the system's random source, fresh
// for each hosting, never from the game's seeded generator.

#include <cstdint>

namespace zoruka {

std::uint32_t DrawJoinCode();

}  // namespace zoruka
