#include "seal/invitation.h"

#include <openssl/sha.h>

#include <algorithm>
#include <optional>

#include "link/messages.h"
#include "link/wire.h"

namespace zoruka {

namespace {

constexpr std::string_view Mark = "ZRK";
constexpr std::size_t CheckBytes = 4;
// version, secret, code, count, two IPv6 endpoints, check.
constexpr std::size_t MostLayoutBytes =
    1 + MatchSecretBytes + 4 + 1 + MostInvitationEndpoints * (1 + 16 + 2) + CheckBytes;
// The version is read from at most this many digits, so that no text is read long.
constexpr std::size_t MostVersionDigits = 4;
constexpr std::size_t MostTextLength =
    Mark.size() + MostVersionDigits + 1 + (MostLayoutBytes * 4 + 2) / 3;

constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Base64Url(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (const std::uint8_t byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += Alphabet[(bits >> held) & 0x3f];
        }
    }
    if (held > 0) {
        text += Alphabet[(bits << (6 - held)) & 0x3f];
    }
    return text;
}

// Only the spelling Base64Url makes: no padding, no other characters, and the unused low bits
// of the last character zero.
std::optional<std::vector<std::uint8_t>> FromBase64Url(std::string_view text) {
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const std::size_t value = Alphabet.find(c);
        if (value == std::string_view::npos) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    }
    if ((bits & ((1U << held) - 1)) != 0) {
        return std::nullopt;
    }
    return bytes;
}

std::array<std::uint8_t, CheckBytes> Check(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(bytes.data(), bytes.size(), digest.data());
    std::array<std::uint8_t, CheckBytes> check{};
    std::copy_n(digest.begin(), CheckBytes, check.begin());
    return check;
}

std::size_t AddressBytes(int family) {
    return family == 4 ? 4 : 16;
}

}  // namespace

bool IsValidEndpoint(const InvitationEndpoint& endpoint) {
    if ((endpoint.Family != 4 && endpoint.Family != 6) || endpoint.Port == 0) {
        return false;
    }
    const auto* const used =
        endpoint.Address.begin() + static_cast<long>(AddressBytes(endpoint.Family));
    const bool unspecified =
        std::all_of(endpoint.Address.begin(), used, [](auto b) { return b == 0; });
    const bool restClear = std::all_of(used, endpoint.Address.end(), [](auto b) { return b == 0; });
    return !unspecified && restClear;
}

std::string EncodeInvitation(const Invitation& invitation) {
    WireWriter writer;
    writer.U8(InvitationVersion);
    for (const std::uint8_t byte : invitation.Secret.Bytes) {
        writer.U8(byte);
    }
    writer.U32(invitation.JoinCode);
    writer.U8(static_cast<std::uint8_t>(invitation.Endpoints.size()));
    for (const InvitationEndpoint& endpoint : invitation.Endpoints) {
        writer.U8(static_cast<std::uint8_t>(endpoint.Family));
        for (std::size_t i = 0; i < AddressBytes(endpoint.Family); ++i) {
            writer.U8(endpoint.Address[i]);
        }
        writer.U16(endpoint.Port);
    }
    std::vector<std::uint8_t> bytes = writer.Take();
    const auto check = Check(bytes);
    bytes.insert(bytes.end(), check.begin(), check.end());
    return std::string(Mark) + std::to_string(InvitationVersion) + "-" + Base64Url(bytes);
}

DecodedInvitation DecodeInvitation(std::string_view text) {
    DecodedInvitation decoded;
    if (!text.starts_with(Mark)) {
        decoded.Problem = InvitationProblem::NotAnInvitation;
        return decoded;
    }
    text.remove_prefix(Mark.size());
    // Read no further than the longest version could reach.
    const std::string_view head = text.substr(0, MostVersionDigits + 1);
    const std::size_t digits = std::min(head.find_first_not_of("0123456789"), head.size());
    if (digits == 0 || digits > MostVersionDigits || digits == text.size() || text[digits] != '-' ||
        text[0] == '0') {
        decoded.Problem = InvitationProblem::NotAnInvitation;
        return decoded;
    }
    decoded.Version = std::stoi(std::string(text.substr(0, digits)));
    if (decoded.Version != InvitationVersion) {
        decoded.Problem = InvitationProblem::OtherVersion;
        return decoded;
    }
    decoded.Problem = InvitationProblem::Damaged;
    text.remove_prefix(digits + 1);
    if (text.size() + Mark.size() + digits + 1 > MostTextLength) {
        return decoded;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = FromBase64Url(text);
    if (!bytes || bytes->size() < CheckBytes) {
        return decoded;
    }
    const std::span<const std::uint8_t> layout(bytes->data(), bytes->size() - CheckBytes);
    const auto check = Check(layout);
    if (!std::equal(check.begin(), check.end(), bytes->end() - CheckBytes)) {
        return decoded;
    }
    WireReader reader(layout);
    if (reader.U8() != InvitationVersion) {
        return decoded;
    }
    Invitation& value = decoded.Value;
    std::generate(value.Secret.Bytes.begin(), value.Secret.Bytes.end(),
                  [&] { return reader.U8(); });
    value.JoinCode = reader.U32();
    const std::size_t count = reader.U8();
    if (value.JoinCode > HighestJoinCode || count > MostInvitationEndpoints) {
        return decoded;
    }
    for (std::size_t i = 0; i < count; ++i) {
        InvitationEndpoint endpoint;
        endpoint.Family = reader.U8();
        if (endpoint.Family != 4 && endpoint.Family != 6) {
            return decoded;
        }
        for (std::size_t b = 0; b < AddressBytes(endpoint.Family); ++b) {
            endpoint.Address[b] = reader.U8();
        }
        endpoint.Port = reader.U16();
        if (!IsValidEndpoint(endpoint) || std::find(value.Endpoints.begin(), value.Endpoints.end(),
                                                    endpoint) != value.Endpoints.end()) {
            return decoded;
        }
        value.Endpoints.push_back(endpoint);
    }
    if (!reader.Finish()) {
        return decoded;
    }
    decoded.Problem = InvitationProblem::None;
    return decoded;
}

}  // namespace zoruka
