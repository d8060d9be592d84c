#pragma once
// The key of one internet match: 128 bits from the system's cryptographic generator, drawn
// afresh for each hosting, carried to the guest only inside the invitation and never saved.
// The six-digit join code is no key: all of its million values can be tried against one
// captured handshake in seconds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zoruka {

inline constexpr std::size_t MatchSecretBytes = 16;

struct MatchSecret {
    std::array<std::uint8_t, MatchSecretBytes> Bytes{};

    friend bool operator==(const MatchSecret&, const MatchSecret&) = default;
};

// Nothing when the system's generator cannot give its bytes; hosting must not go on then.
std::optional<MatchSecret> DrawMatchSecret();

}  // namespace zoruka
