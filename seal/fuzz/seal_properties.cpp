/*
 * Turns raw fuzz input into pasted texts and channel traffic, and returns the first broken
 * property as a message; an empty string means that all of them held. Text input is tried as it
 * came and again as the layout inside an invitation and a reply, and each of the three texts goes
 * through both decoders. Channel input gives two control bytes and then traffic, which is fed
 * piece by piece to one side of an in-memory pair, with its output and state looked at after every
 * piece.
 */
#include "seal/fuzz/seal_properties.h"

#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "seal/invitation.h"
#include "seal/psk_channel.h"

namespace zoruka {

namespace {

std::string CheckReplyText(std::string_view text) {
    const DecodedReply decoded = DecodeReply(text);
    switch (decoded.Problem) {
        case InvitationProblem::None:
            // Encoding the decoded value again must give the same text, so a decoder that accepts
            // a second spelling of one reply is caught here.
            if (EncodeReply(decoded.Value) != text) {
                return "a reply decoded from a text that is not its one spelling";
            }
            return IsValidIceOffer(decoded.Value.Ice) ? "" : "an offer no reply may carry";
        case InvitationProblem::OtherVersion:
            return decoded.Version == ReplyVersion ? "the reply's own version taken for another"
                                                   : "";
        case InvitationProblem::NotAnInvitation:
        case InvitationProblem::Damaged:
            return "";
    }
    // Reached only when Problem holds a value outside the enum, as every enumerator returns above.
    return "an unknown problem";
}

std::string CheckInvitationOnly(std::string_view text) {
    const DecodedInvitation decoded = DecodeInvitation(text);
    switch (decoded.Problem) {
        case InvitationProblem::None:
            if (EncodeInvitation(decoded.Value) != text) {
                return "an invitation decoded from a text that is not its one spelling";
            }
            if (decoded.Value.Endpoints.size() > MostInvitationEndpoints) {
                return "more endpoints than an invitation holds";
            }
            if (decoded.Value.Ice && !IsValidIceOffer(*decoded.Value.Ice)) {
                return "an offer no invitation may carry";
            }
            return std::all_of(decoded.Value.Endpoints.begin(), decoded.Value.Endpoints.end(),
                               IsValidEndpoint)
                       ? ""
                       : "an endpoint no invitation may hold";
        case InvitationProblem::OtherVersion:
            return decoded.Version == InvitationVersion ? "its own version taken for another" : "";
        case InvitationProblem::NotAnInvitation:
        case InvitationProblem::Damaged:
            return "";
    }
    return "an unknown problem";
}

}  // namespace

namespace {

// A layout as a text of the mark: base64url without padding of the layout and its check, the
// start of its SHA-256.
std::string Spelt(std::string mark, std::span<const std::uint8_t> layout) {
    // This repeats the check and the base64url of invitation.cpp, whose own helpers are local to
    // that file. The two must change together: with another check length or alphabet there, these
    // texts would be turned away as Damaged before their layout is read, and no property would
    // fail to show it.
    std::vector<std::uint8_t> bytes(layout.begin(), layout.end());
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(bytes.data(), bytes.size(), digest.data());
    bytes.insert(bytes.end(), digest.begin(), digest.begin() + 4);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::uint32_t bits = 0;
    int held = 0;
    for (const std::uint8_t byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        // At most four bits are left over from the byte before, so one byte yields one or two
        // characters. For the single byte 0xff, eight bits are held: the upper six give 63, '_',
        // and the two left are shifted up by four below to give 48, 'w'.
        for (; held >= 6; held -= 6) {
            mark += alphabet[(bits >> (held - 6)) & 0x3f];
        }
    }
    if (held > 0) {
        mark += alphabet[(bits << (6 - held)) & 0x3f];
    }
    return mark;
}

}  // namespace

std::string CheckInvitationText(std::span<const std::uint8_t> input) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    // Both decoders see all three texts, so an invitation is also offered as a reply and the other
    // way round.
    for (const std::string& each :
         {std::string(text), Spelt("ZRK" + std::to_string(InvitationVersion) + "-", input),
          Spelt("ZRKR" + std::to_string(ReplyVersion) + "-", input)}) {
        std::string problem = CheckInvitationOnly(each);
        if (problem.empty()) {
            problem = CheckReplyText(each);
        }
        if (!problem.empty()) {
            return problem;
        }
    }
    return "";
}

namespace {

// Both channels get this same fixed key, without which the handshake for target 2 could not open.
MatchSecret FuzzSecret() {
    MatchSecret secret;
    secret.Bytes.fill(0x42);
    return secret;
}

// The host is fed first because the guest speaks first: its hello is ready once it is constructed.
// Rounds with nothing left to carry feed empty spans, which do nothing.
void Handshake(PskChannel& host, PskChannel& guest) {
    for (int i = 0; i < 4; ++i) {
        host.Feed(guest.TakeWire());
        guest.Feed(host.TakeWire());
    }
}

}  // namespace

std::string CheckChannelInput(std::span<const std::uint8_t> input) {
    if (input.size() < 2) {
        return "";
    }
    const int target = input[0] % 3;
    // From 1 to 256, never 0, since a piece of no bytes would keep the loop below from ending.
    const std::size_t piece = 1 + input[1];
    input = input.subspan(2);
    const ChannelLimits limits;
    PskChannel host(ChannelRole::Host, FuzzSecret(), limits);
    PskChannel guest(ChannelRole::Guest, FuzzSecret(), limits);
    if (target == 2) {
        Handshake(host, guest);
        if (host.State() != ChannelState::Open) {
            return "a handshake of two sides with one key did not open";
        }
    } else if (target == 1) {
        (void)guest.TakeWire();
    }
    PskChannel& fed = target == 1 ? guest : host;
    // Taken after the set-up above, so the only change the loop allows is the one to Failed.
    const ChannelState before = fed.State();
    while (!input.empty()) {
        const std::size_t size = std::min(piece, input.size());
        fed.Feed(input.first(size));
        input = input.subspan(size);
        if (!fed.TakePlain().empty()) {
            return "bytes without the key were opened";
        }
        // TakeWire empties what is held, so the limit is tested against what one piece brought
        // about, not against a running total.
        if (fed.TakeWire().size() > limits.HeldWireBytes) {
            return "more to send than the limit allows";
        }
        const ChannelState now = fed.State();
        if (now == ChannelState::Failed && fed.Failure() == ChannelFailure::None) {
            return "failed without a reason";
        }
        if (now != ChannelState::Failed && now != before) {
            return "bytes without the key moved the handshake on";
        }
    }
    // One byte is well within any sensible limit, so only the failed state is left as a reason to
    // refuse it.
    if (fed.State() == ChannelState::Failed && fed.Write(std::vector<std::uint8_t>{1})) {
        return "a failed channel took bytes to write";
    }
    return "";
}

}  // namespace zoruka
