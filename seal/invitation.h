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
//   ICE          1 byte, 0 when the host offers no ICE, or 1 and then the host's offer, laid
//                out as in the reply below (ufrag, password, candidates)
//   check        4 bytes, the start of the SHA-256 of everything before it
//
// Each invitation has exactly one spelling: a decoder accepts no other, and nothing longer
// than the longest invitation is read at all. Whoever holds the text can join the match.
//
// When the host cannot be reached at an endpoint, the guest answers with a reply the host
// pastes back: "ZRKR" and its version, a dash, and base64url of
//
//   version      1 byte, the same as the text's
//   ufrag        1 byte of length (4 to 32), then that many ICE characters (A-Z a-z 0-9 + /)
//   password     1 byte of length (22 to 64), then that many ICE characters
//   candidates   1 byte of count (1 to 8), then each: kind (0 host, 1 server reflexive,
//                2 peer reflexive, 3 relayed), an endpoint as above, 4 bytes of priority
//                (1 to 2^31 - 1), 1 byte of foundation length (1 to 32) and its ICE characters
//   check        4 bytes, the start of the SHA-256 of everything before it
//
// spelled as canonically as the invitation, no two candidates at one endpoint.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seal/match_secret.h"

namespace zoruka {

inline constexpr int InvitationVersion = 1;
inline constexpr std::size_t MostInvitationEndpoints = 2;
inline constexpr int ReplyVersion = 1;
inline constexpr std::size_t MostIceCandidates = 8;

// Where the host can be reached over TCP: an IPv4 address in its first four bytes, or an
// IPv6 address in all sixteen.
struct InvitationEndpoint {
    int Family = 4;  // 4 or 6
    std::array<std::uint8_t, 16> Address{};
    std::uint16_t Port = 0;

    friend bool operator==(const InvitationEndpoint&, const InvitationEndpoint&) = default;
};

// What one side's ICE agent tells the other: how its connectivity checks are authenticated,
// and the addresses to try it at.
struct IceCredentials {
    std::string Ufrag;     // 4 to 32 ICE characters
    std::string Password;  // 22 to 64 ICE characters

    friend bool operator==(const IceCredentials&, const IceCredentials&) = default;
};

enum class IceCandidateKind : std::uint8_t {
    Host,             // an address of the side's machine
    ServerReflexive,  // the side's address as a STUN server saw it outside its NAT
    PeerReflexive,    // an address the other side's checks came from
    Relayed,          // an address on a TURN relay that forwards to the side
};

struct IceCandidate {
    IceCandidateKind Kind = IceCandidateKind::Host;
    InvitationEndpoint Endpoint;
    std::uint32_t Priority = 1;  // 1 to 2^31 - 1
    // Candidates of one foundation share a base and a server; ICE unfreezes them together.
    std::string Foundation;  // 1 to 32 ICE characters

    friend bool operator==(const IceCandidate&, const IceCandidate&) = default;
};

struct IceOffer {
    IceCredentials Credentials;
    std::vector<IceCandidate> Candidates;  // 1 to MostIceCandidates, at distinct endpoints

    friend bool operator==(const IceOffer&, const IceOffer&) = default;
};

struct Invitation {
    MatchSecret Secret;
    std::uint32_t JoinCode = 0;
    std::vector<InvitationEndpoint> Endpoints;
    // How the guest can try the host over UDP through NATs, when the host gathered it.
    std::optional<IceOffer> Ice;

    friend bool operator==(const Invitation&, const Invitation&) = default;
};

// The guest's answer to an invitation whose host could not be reached directly.
struct InvitationReply {
    IceOffer Ice;

    friend bool operator==(const InvitationReply&, const InvitationReply&) = default;
};

// What is wrong with a pasted invitation, or with a pasted reply.
enum class InvitationProblem {
    None,
    NotAnInvitation,  // the text does not begin as an invitation (or a reply) does
    OtherVersion,     // an invitation of another version of the game
    Damaged,          // the text was cut, changed or added to
};

struct DecodedInvitation {
    InvitationProblem Problem = InvitationProblem::None;
    int Version = 0;  // the version the text names, also when it is another
    Invitation Value;
};

struct DecodedReply {
    InvitationProblem Problem = InvitationProblem::None;
    int Version = 0;
    InvitationReply Value;
};

// The invitation's one spelling. It must be valid: a join code up to 999999, at most two
// distinct endpoints of family 4 or 6, no port 0, and an ICE offer, if any, that is valid.
std::string EncodeInvitation(const Invitation& invitation);
DecodedInvitation DecodeInvitation(std::string_view text);

// The reply's one spelling. Its offer must be valid (IsValidIceOffer).
std::string EncodeReply(const InvitationReply& reply);
DecodedReply DecodeReply(std::string_view text);

// Whether a reply may carry this offer: credentials and foundations of ICE characters within
// their lengths, 1 to MostIceCandidates candidates at valid and distinct endpoints, and
// priorities from 1 to 2^31 - 1.
bool IsValidIceOffer(const IceOffer& offer);

// Whether an invitation may hold this endpoint: family 4 or 6 (a family 4 address keeps its
// last twelve bytes zero), not the unspecified address, and a port other than 0.
bool IsValidEndpoint(const InvitationEndpoint& endpoint);

}  // namespace zoruka
