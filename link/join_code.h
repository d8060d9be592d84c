#pragma once
// The six-digit code a guest must give to join, and the token a joined guest is given to come
// back to its match: both drawn from the system's random source, fresh for each hosting and
// each join, never from the game's seeded generator.

#include <cstdint>

#include "link/messages.h"

namespace zoruka {

std::uint32_t DrawJoinCode();
// 128 bits, never all zeros.
RejoinToken DrawRejoinToken();
// In the same time whatever the bytes, so that a caller learns nothing of the token from how
// long a refusal takes.
bool SameToken(const RejoinToken& a, const RejoinToken& b);

}  // namespace zoruka
