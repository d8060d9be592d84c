#pragma once
// The invitation a host sends a friend to play over the internet: one line of text that holds
// everything the guest needs, so that nothing is typed. It is "ZRK" and its version, a dash,
// and base64url (no padding) of a fixed layout:
//
//   version      1 byte, the same as the text's
//   secret       16 bytes, the match's key
//   join code    4 bytes, 0 to 999999, given in the hello as on a local network
//   endpoints    1 byte of count (0 to 2), then each: family (4 or 6), 4 or 16 address bytes,
//                2 bytes of port (not 0)
//   check        4 bytes, the start of the SHA-256 of everything before it
//
// Each invitation has exactly one spelling: a decoder accepts no other, and nothing longer
// than the longest invitation is read at all. Whoever holds the text can join the match.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "seal/match_secret.h"

namespace zoruka {

inline constexpr int InvitationVersion = 1;
inline constexpr std::size_t MostInvitationEndpoints = 2;

// Where the host can be reached over TCP: an IPv4 address in its first four bytes, or an
// IPv6 address in all sixteen.
struct InvitationEndpoint {
    int Family = 4;  // 4 or 6
    std::array<std::uint8_t, 16> Address{};
    std::uint16_t Port = 0;

    friend bool operator==(const InvitationEndpoint&, const InvitationEndpoint&) = default;
};

struct Invitation {
    MatchSecret Secret;
    std::uint32_t JoinCode = 0;
    std::vector<InvitationEndpoint> Endpoints;

    friend bool operator==(const Invitation&, const Invitation&) = default;
};

enum class InvitationProblem {
    None,
    NotAnInvitation,  // the text does not begin as an invitation does
    OtherVersion,     // an invitation of another version of the game
    Damaged,          // the text was cut, changed or added to
};

struct DecodedInvitation {
    InvitationProblem Problem = InvitationProblem::None;
    int Version = 0;  // the version the text names, also when it is another
    Invitation Value;
};

// The invitation's one spelling. It must be valid: a join code up to 999999, at most two
// endpoints of family 4 or 6, no port 0.
std::string EncodeInvitation(const Invitation& invitation);
DecodedInvitation DecodeInvitation(std::string_view text);

// Whether an invitation may hold this endpoint: family 4 or 6 (a family 4 address keeps its
// last twelve bytes zero), not the unspecified address, and a port other than 0.
bool IsValidEndpoint(const InvitationEndpoint& endpoint);

}  // namespace zoruka
