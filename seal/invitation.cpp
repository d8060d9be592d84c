/*
 * Turns invitations and replies into one line of text and back. Encoding lays the fields out with
 * a WireWriter, then Spell adds the check, the mark and the version. Decoding goes the other way:
 * Unspell tests the text from the outside in, and only then does a WireReader go through the
 * fields, with the same endpoint and offer readers serving both kinds of text. The encoders check
 * nothing, so their callers must hand them valid values, while the decoders report None only after
 * the last test has passed.
 */
#include "seal/invitation.h"

#include <openssl/sha.h>

#include <algorithm>
#include <optional>

#include "link/messages.h"
#include "link/wire.h"

namespace zoruka {

namespace {

// This mark is also the beginning of the reply's. A reply therefore passes the invitation's mark
// test and is turned away one step later, because an 'R' stands where the version's digits must
// begin.
constexpr std::string_view InvitationMark = "ZRK";
constexpr std::string_view ReplyMark = "ZRKR";
constexpr std::size_t CheckBytes = 4;
// Family, an IPv6 address and the port: 19 bytes.
constexpr std::size_t MostEndpointBytes = 1 + 16 + 2;
// The ICE texts' lengths: RFC 8445 allows more, which no agent the game uses makes.
constexpr std::size_t FewestUfragChars = 4;
constexpr std::size_t MostUfragChars = 32;
constexpr std::size_t FewestPasswordChars = 22;
constexpr std::size_t MostPasswordChars = 64;
constexpr std::size_t MostFoundationChars = 32;
constexpr std::uint32_t HighestPriority = 0x7fffffff;
// ufrag, password, count, eight candidates of the longest.
constexpr std::size_t MostOfferBytes =
    (1 + MostUfragChars) + (1 + MostPasswordChars) + 1 +
    MostIceCandidates * (1 + MostEndpointBytes + 4 + 1 + MostFoundationChars);
// version, secret, code, count, two IPv6 endpoints, whether an offer follows, the offer, check.
constexpr std::size_t MostInvitationBytes = 1 + MatchSecretBytes + 4 + 1 +
                                            MostInvitationEndpoints * MostEndpointBytes + 1 +
                                            MostOfferBytes + CheckBytes;
// version, the offer, check.
constexpr std::size_t MostReplyBytes = 1 + MostOfferBytes + CheckBytes;
// The version is read from at most this many digits, so that no text is read long.
constexpr std::size_t MostVersionDigits = 4;

// A character's place is its six-bit value. The dash is one of them, so only the dash right after
// the version separates; later ones are data.
constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes make four characters; one or two left over make two or three, the last filled up
// with zero bits. The byte 0x01 gives 'A' from its upper six bits, and its lower two, shifted up
// by four, give 16, 'Q': "AQ".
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
    // One character over a group of four carries six bits, too few for a byte. Without this test
    // an 'A' added to a full group would pass the test of the low bits below and decode to the
    // same bytes, a second spelling.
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
            // The cast drops the bits of earlier bytes, which are still in the upper part.
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    }
    // Here held is 0, 2 or 4. "AQ" leaves four zero bits and decodes to 0x01; "AR" would give the
    // same byte but leaves 0001, so it is refused.
    if ((bits & ((1U << held) - 1)) != 0) {
        return std::nullopt;
    }
    return bytes;
}

// No key goes into it, so it finds slips in copying but vouches for nothing else; the readers
// still have to test every field.
std::array<std::uint8_t, CheckBytes> Check(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(bytes.data(), bytes.size(), digest.data());
    std::array<std::uint8_t, CheckBytes> check{};
    std::copy_n(digest.begin(), CheckBytes, check.begin());
    return check;
}

// Any family but 4 counts as sixteen bytes, so the readers and IsValidEndpoint test the family
// before they rely on this.
std::size_t AddressBytes(int family) {
    return family == 4 ? 4 : 16;
}

// The text of a layout: the mark, its version, a dash, and base64url of the layout and its check.
std::string Spell(std::string_view mark, int version, std::vector<std::uint8_t> layout) {
    // Taken before the layout grows, so that it covers the version byte and the fields but not
    // itself.
    const auto check = Check(layout);
    layout.insert(layout.end(), check.begin(), check.end());
    return std::string(mark) + std::to_string(version) + "-" + Base64Url(layout);
}

// A text's layout without its check, once the mark, the version and the check hold; the
// caller reads the layout and finds it Damaged if it is not one the encoder makes.
struct Unspelled {
    // Unspell's later tests simply return and leave this value standing as their answer.
    InvitationProblem Problem = InvitationProblem::Damaged;
    // Stays 0 until a well-formed version has been read; no text can name version 0, as a leading
    // zero is refused.
    int Version = 0;
    std::vector<std::uint8_t> Layout;
};

// The version is settled before anything after the dash is looked at, so a text of another version
// is reported as such even if its rest would not decode here. The limit in mostLayoutBytes
// includes the check.
Unspelled Unspell(std::string_view text, std::string_view mark, int version,
                  std::size_t mostLayoutBytes) {
    Unspelled unspelled;
    if (!text.starts_with(mark)) {
        unspelled.Problem = InvitationProblem::NotAnInvitation;
        return unspelled;
    }
    text.remove_prefix(mark.size());
    // Read no further than the longest version could reach.
    const std::string_view head = text.substr(0, MostVersionDigits + 1);
    // When the head is all digits the search finds nothing, and min turns that into the head's
    // length. Five digits thus give 5, which is more than a version may have.
    const std::size_t digits = std::min(head.find_first_not_of("0123456789"), head.size());
    // The order matters: the first test catches an empty text and the third a text that ends with
    // its digits, before text[digits] and text[0] are read. A leading zero is refused because "01"
    // would be a second spelling of 1.
    if (digits == 0 || digits > MostVersionDigits || digits == text.size() || text[digits] != '-' ||
        text[0] == '0') {
        unspelled.Problem = InvitationProblem::NotAnInvitation;
        return unspelled;
    }
    // One to four digits without a leading zero, so the number lies between 1 and 9999 and stoi
    // cannot throw.
    unspelled.Version = std::stoi(std::string(text.substr(0, digits)));
    if (unspelled.Version != version) {
        unspelled.Problem = InvitationProblem::OtherVersion;
        return unspelled;
    }
    text.remove_prefix(digits + 1);
    // The length of the unpadded base64url of that many bytes, rounded up. The longest reply has
    // 560 bytes: 186 groups of three make 744 characters and the two bytes left make three more,
    // 747, which is also (2240 + 2) / 3.
    if (text.size() > (mostLayoutBytes * 4 + 2) / 3) {
        return unspelled;
    }
    std::optional<std::vector<std::uint8_t>> bytes = FromBase64Url(text);
    // The size is tested before CheckBytes is subtracted from it, as the unsigned difference would
    // otherwise wrap around.
    if (!bytes || bytes->size() < CheckBytes) {
        return unspelled;
    }
    const std::span<const std::uint8_t> layout(bytes->data(), bytes->size() - CheckBytes);
    const auto check = Check(layout);
    if (!std::equal(check.begin(), check.end(), bytes->end() - CheckBytes)) {
        return unspelled;
    }
    // Only now may the check be cut off: the comparison above still reads it from the end of the
    // same buffer.
    bytes->resize(bytes->size() - CheckBytes);
    unspelled.Layout = std::move(*bytes);
    unspelled.Problem = InvitationProblem::None;
    return unspelled;
}

// Of a family 4 address only the first four bytes are written. Anything in the other twelve would
// be lost, which is why IsValidEndpoint wants them zero.
void WriteEndpoint(WireWriter& writer, const InvitationEndpoint& endpoint) {
    writer.U8(static_cast<std::uint8_t>(endpoint.Family));
    for (std::size_t i = 0; i < AddressBytes(endpoint.Family); ++i) {
        writer.U8(endpoint.Address[i]);
    }
    writer.U16(endpoint.Port);
}

std::optional<InvitationEndpoint> ReadEndpoint(WireReader& reader) {
    InvitationEndpoint endpoint;
    endpoint.Family = reader.U8();
    // The family decides how many address bytes follow, so it has to be known before they are
    // read.
    if (endpoint.Family != 4 && endpoint.Family != 6) {
        return std::nullopt;
    }
    for (std::size_t b = 0; b < AddressBytes(endpoint.Family); ++b) {
        // The address starts out all zero, so the last twelve bytes of a family 4 address stay
        // clear.
        endpoint.Address[b] = reader.U8();
    }
    endpoint.Port = reader.U16();
    if (!IsValidEndpoint(endpoint)) {
        return std::nullopt;
    }
    return endpoint;
}

// The ranges are written out so that the answer does not depend on the locale.
bool IsIceText(std::string_view text, std::size_t fewest, std::size_t most) {
    return text.size() >= fewest && text.size() <= most &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '+' || c == '/';
           });
}

void WriteText(WireWriter& writer, std::string_view text) {
    // The length has one byte, and the cast would cut a longer one short. The texts of a valid
    // offer have at most 64 characters.
    writer.U8(static_cast<std::uint8_t>(text.size()));
    for (const char c : text) {
        writer.U8(static_cast<std::uint8_t>(c));
    }
}

std::optional<std::string> ReadIceText(WireReader& reader, std::size_t fewest, std::size_t most) {
    const std::size_t length = reader.U8();
    // Tested before the loop, so a length byte of 255 does not set off 255 reads. The test after
    // the loop is there for the characters.
    if (length < fewest || length > most) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>(reader.U8());
    }
    if (!IsIceText(text, fewest, most)) {
        return std::nullopt;
    }
    return text;
}

// The caller must hold a valid offer: the count is cut to one byte and nothing is tested here.
void WriteOffer(WireWriter& writer, const IceOffer& offer) {
    WriteText(writer, offer.Credentials.Ufrag);
    WriteText(writer, offer.Credentials.Password);
    writer.U8(static_cast<std::uint8_t>(offer.Candidates.size()));
    for (const IceCandidate& candidate : offer.Candidates) {
        writer.U8(static_cast<std::uint8_t>(candidate.Kind));
        WriteEndpoint(writer, candidate.Endpoint);
        writer.U32(candidate.Priority);
        WriteText(writer, candidate.Foundation);
    }
}

// An offer as WriteOffer lays it out, and only a valid one.
std::optional<IceOffer> ReadOffer(WireReader& reader) {
    IceOffer offer;
    std::optional<std::string> ufrag = ReadIceText(reader, FewestUfragChars, MostUfragChars);
    std::optional<std::string> password =
        ReadIceText(reader, FewestPasswordChars, MostPasswordChars);
    const std::size_t count = reader.U8();
    // If a text above was refused, the reader stands in the wrong place and the count means
    // nothing, but then the offer is dropped here anyway. The upper limit also bounds the loop
    // below.
    if (!ufrag || !password || count == 0 || count > MostIceCandidates) {
        return std::nullopt;
    }
    offer.Credentials = {std::move(*ufrag), std::move(*password)};
    for (std::size_t i = 0; i < count; ++i) {
        IceCandidate candidate;
        const std::uint8_t kind = reader.U8();
        const std::optional<InvitationEndpoint> endpoint = ReadEndpoint(reader);
        candidate.Priority = reader.U32();
        std::optional<std::string> foundation = ReadIceText(reader, 1, MostFoundationChars);
        // The kind is tested as a number before it is cast, with Relayed as the last enumerator; a
        // kind added after it has to be named here and in IsValidIceOffer.
        if (kind > static_cast<std::uint8_t>(IceCandidateKind::Relayed) || !endpoint ||
            !foundation) {
            return std::nullopt;
        }
        candidate.Kind = static_cast<IceCandidateKind>(kind);
        candidate.Endpoint = *endpoint;
        candidate.Foundation = std::move(*foundation);
        offer.Candidates.push_back(std::move(candidate));
    }
    // Adds what the steps above leave open: the range of the priorities, and that no two
    // candidates share an endpoint.
    if (!IsValidIceOffer(offer)) {
        return std::nullopt;
    }
    return offer;
}

}  // namespace

bool IsValidEndpoint(const InvitationEndpoint& endpoint) {
    if ((endpoint.Family != 4 && endpoint.Family != 6) || endpoint.Port == 0) {
        return false;
    }
    // The first byte the family does not use. For family 6 this is the end of the array, so the
    // test of the rest runs over nothing and holds.
    const auto* const used =
        endpoint.Address.begin() + static_cast<long>(AddressBytes(endpoint.Family));
    const bool unspecified =
        std::all_of(endpoint.Address.begin(), used, [](auto b) { return b == 0; });
    const bool restClear = std::all_of(used, endpoint.Address.end(), [](auto b) { return b == 0; });
    return !unspecified && restClear;
}

std::string EncodeInvitation(const Invitation& invitation) {
    WireWriter writer;
    // The version goes into the layout as well, where the check covers it; the digits before the
    // dash are outside the check.
    writer.U8(InvitationVersion);
    for (const std::uint8_t byte : invitation.Secret.Bytes) {
        writer.U8(byte);
    }
    writer.U32(invitation.JoinCode);
    writer.U8(static_cast<std::uint8_t>(invitation.Endpoints.size()));
    for (const InvitationEndpoint& endpoint : invitation.Endpoints) {
        WriteEndpoint(writer, endpoint);
    }
    writer.U8(invitation.Ice ? 1 : 0);
    if (invitation.Ice) {
        WriteOffer(writer, *invitation.Ice);
    }
    return Spell(InvitationMark, InvitationVersion, writer.Take());
}

// Value may be partly filled when the problem is Damaged, so it is to be used only when the
// problem is None.
DecodedInvitation DecodeInvitation(std::string_view text) {
    DecodedInvitation decoded;
    const Unspelled unspelled =
        Unspell(text, InvitationMark, InvitationVersion, MostInvitationBytes);
    decoded.Problem = unspelled.Problem;
    decoded.Version = unspelled.Version;
    if (unspelled.Problem != InvitationProblem::None) {
        return decoded;
    }
    // Unspell answered None for the outer text alone. From here on each early return must say
    // Damaged, until the fields have been read to the end.
    decoded.Problem = InvitationProblem::Damaged;
    WireReader reader(unspelled.Layout);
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
        const std::optional<InvitationEndpoint> endpoint = ReadEndpoint(reader);
        // An endpoint named twice is refused, in keeping with the encoder's demand for distinct
        // ones.
        if (!endpoint || std::find(value.Endpoints.begin(), value.Endpoints.end(), *endpoint) !=
                             value.Endpoints.end()) {
            return decoded;
        }
        value.Endpoints.push_back(*endpoint);
    }
    const std::uint8_t offered = reader.U8();
    // Taking any other value for "yes" would allow a second spelling: a 2 would be encoded again
    // as 1.
    if (offered > 1) {
        return decoded;
    }
    if (offered == 1) {
        value.Ice = ReadOffer(reader);
        if (!value.Ice) {
            return decoded;
        }
    }
    if (!reader.Finish()) {
        return decoded;
    }
    decoded.Problem = InvitationProblem::None;
    return decoded;
}

bool IsValidIceOffer(const IceOffer& offer) {
    const std::vector<IceCandidate>& candidates = offer.Candidates;
    if (!IsIceText(offer.Credentials.Ufrag, FewestUfragChars, MostUfragChars) ||
        !IsIceText(offer.Credentials.Password, FewestPasswordChars, MostPasswordChars) ||
        candidates.empty() || candidates.size() > MostIceCandidates) {
        return false;
    }
    for (auto each = candidates.begin(); each != candidates.end(); ++each) {
        // Each candidate is compared with those before it, at most 28 comparisons for eight. Only
        // the endpoint counts, so two candidates of different kinds at one endpoint are also
        // refused.
        const bool repeated = std::any_of(candidates.begin(), each, [&](const IceCandidate& other) {
            return other.Endpoint == each->Endpoint;
        });
        if (repeated || each->Kind > IceCandidateKind::Relayed ||
            !IsValidEndpoint(each->Endpoint) || each->Priority == 0 ||
            each->Priority > HighestPriority ||
            !IsIceText(each->Foundation, 1, MostFoundationChars)) {
            return false;
        }
    }
    return true;
}

std::string EncodeReply(const InvitationReply& reply) {
    WireWriter writer;
    writer.U8(ReplyVersion);
    WriteOffer(writer, reply.Ice);
    return Spell(ReplyMark, ReplyVersion, writer.Take());
}

// Follows the steps of DecodeInvitation, but Value is filled only once the whole reply has held.
DecodedReply DecodeReply(std::string_view text) {
    DecodedReply decoded;
    const Unspelled unspelled = Unspell(text, ReplyMark, ReplyVersion, MostReplyBytes);
    decoded.Problem = unspelled.Problem;
    decoded.Version = unspelled.Version;
    if (unspelled.Problem != InvitationProblem::None) {
        return decoded;
    }
    decoded.Problem = InvitationProblem::Damaged;
    WireReader reader(unspelled.Layout);
    if (reader.U8() != ReplyVersion) {
        return decoded;
    }
    std::optional<IceOffer> offer = ReadOffer(reader);
    if (!offer || !reader.Finish()) {
        return decoded;
    }
    decoded.Value.Ice = std::move(*offer);
    decoded.Problem = InvitationProblem::None;
    return decoded;
}

}  // namespace zoruka
