#pragma once
// What must hold whatever bytes a link is fed: the fuzzers' checks, and the replay of their
// corpus in the normal build. An input is a run of records, each a byte of milliseconds the
// link clock moves, a byte of length and that many bytes read from the socket.

#include <cstdint>
#include <span>
#include <string>

namespace zoruka {

// The bytes said at a host's door by callers not yet let in, then fed to a joined host on a
// real table with a match running as its guest's. Returns what went wrong, or an empty text.
std::string CheckHostStream(std::span<const std::uint8_t> input);

// A welcomed guest fed the bytes as its host's.
std::string CheckGuestStream(std::span<const std::uint8_t> input);

}  // namespace zoruka
