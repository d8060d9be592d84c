// The invitation and the guest's reply: what one side encodes the other decodes to the same, in
// one spelling only, and every other text is told apart as not an invitation (or not a reply),
// of another version, or damaged.

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <optional>
#include <string>
#include <vector>

#include "seal/invitation.h"

namespace zoruka {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Address also has room for IPv6; assigning the four bytes sets the rest of the array to zero.
InvitationEndpoint V4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                      std::uint16_t port) {
    InvitationEndpoint endpoint;
    endpoint.Family = 4;
    endpoint.Address = {a, b, c, d};
    endpoint.Port = port;
    return endpoint;
}

// Sets just the two outer bytes of the address and leaves the others as a new endpoint has them,
// so V6(0x20, 0x01, port) stands for 2000::1.
InvitationEndpoint V6(std::uint8_t first, std::uint8_t last, std::uint16_t port) {
    InvitationEndpoint endpoint;
    endpoint.Family = 6;
    endpoint.Address[0] = first;
    endpoint.Address[15] = last;
    endpoint.Port = port;
    return endpoint;
}

Invitation Example(std::uint32_t code, std::vector<InvitationEndpoint> endpoints,
                   std::uint8_t fill = 0xa5, std::optional<IceOffer> ice = std::nullopt) {
    Invitation invitation;
    invitation.Secret.Bytes.fill(fill);
    // Set after the fill so the secret isn't one byte repeated: a codec that moved the first byte
    // elsewhere would decode to a different value and fail the comparison.
    invitation.Secret.Bytes[0] = 1;
    invitation.JoinCode = code;
    invitation.Endpoints = std::move(endpoints);
    invitation.Ice = std::move(ice);
    return invitation;
}

IceCandidate Candidate(IceCandidateKind kind, InvitationEndpoint endpoint, std::uint32_t priority,
                       std::string foundation) {
    return {kind, endpoint, priority, std::move(foundation)};
}

// As an agent gathers them: a host address, the NAT's outside address, a relay.
InvitationReply ExampleReply() {
    InvitationReply reply;
    // ReplyParts further down spells these same credentials and candidates byte by byte. Change
    // both together, or the test that compares the two spellings fails.
    reply.Ice.Credentials = {"Vx3q", "k9+Un/6oJ3nZuDd6bS9bWj"};
    reply.Ice.Candidates = {
        Candidate(IceCandidateKind::Host, V4(192, 168, 1, 20, 50123), 2130706431, "1"),
        Candidate(IceCandidateKind::ServerReflexive, V4(203, 0, 113, 9, 61000), 1694498815, "2"),
        Candidate(IceCandidateKind::Relayed, V6(0x20, 0x01, 49152), 16777215, "3"),
    };
    return reply;
}

// The longest offer there is: every text at its longest, every candidate at an IPv6 address.
IceOffer LongestOffer() {
    IceOffer offer;
    // 32 and 64 characters are the upper limits: the reply table below has a ufrag of 33 and a
    // password of 65 refused as damaged.
    offer.Credentials = {std::string(32, 'u'), std::string(64, '/')};
    for (std::uint8_t i = 0; i < MostIceCandidates; ++i) {
        // The last address byte counts up from 1 so that no two candidates share an endpoint,
        // which would make the offer invalid. The priority 0x7fffffff is the highest allowed,
        // since 2^31 is refused.
        offer.Candidates.push_back(Candidate(IceCandidateKind::PeerReflexive,
                                             V6(0xfd, static_cast<std::uint8_t>(i + 1), 65535),
                                             0x7fffffff, std::string(32, '+')));
    }
    return offer;
}

TEST(Invitation, WhatIsEncodedDecodesToTheSameInOneShortLine) {
    struct Case {
        Invitation Value;
        std::size_t MostChars;
    };
    // Without ICE it fits a chat line; with a usual offer (a host address, the NAT's outside
    // address, a relay) it is still short enough to paste.
    const std::vector<Case> cases = {
        {Example(0, {}), 100},
        {Example(999999, {V4(203, 0, 113, 9, 51000)}, 0xff), 100},
        {Example(123456, {V4(198, 51, 100, 1, 1), V6(0x20, 0x01, 65535)}, 0x00), 100},
        {Example(42, {V6(0xfe, 0x80, 4000), V4(192, 0, 2, 7, 4000)}), 100},
        {Example(7, {}, 0x5a, ExampleReply().Ice), 180},
        {Example(8, {V4(203, 0, 113, 9, 51000)}, 0x5a, ExampleReply().Ice), 190},
        {Example(999999, {V6(0xfd, 1, 65535), V6(0xfd, 2, 65535)}, 0xff, LongestOffer()), 835},
    };
    for (const auto& [invitation, mostChars] : cases) {
        const std::string text = EncodeInvitation(invitation);
        SCOPED_TRACE(text);
        EXPECT_TRUE(text.starts_with("ZRK1-"));
        EXPECT_LE(text.size(), mostChars);
        // The set comes to the 64 letters that TextOf spells with, the dash of the prefix being
        // one of them, so padding, spaces and the standard base64 signs + and / would be caught.
        EXPECT_EQ(text.find_first_not_of("ZRK1-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789_"),
                  std::string::npos);
        const DecodedInvitation decoded = DecodeInvitation(text);
        // An assertion, since the version and value mean nothing after a failed decoding; it ends
        // the test at the first such case, and the trace above names the text.
        ASSERT_EQ(decoded.Problem, InvitationProblem::None);
        EXPECT_EQ(decoded.Version, InvitationVersion);
        EXPECT_EQ(decoded.Value, invitation);
    }
}

// An invitation text of any layout, with a correct check value, for the layouts the encoder
// never makes.
std::string TextOf(Bytes layout, const std::string& prefix = "ZRK1-") {
    // The check value is the first four bytes of the SHA-256 of the layout alone. The prefix is
    // not hashed, so the same layout gets the same check value under any prefix.
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(layout.data(), layout.size(), digest.data());
    layout.insert(layout.end(), digest.begin(), digest.begin() + 4);
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text = prefix;
    // Three bytes at a time become one 24-bit group, first byte highest, which is cut into four
    // 6-bit letters. Bytes past the end count as zero, so the unused low bits of a last short
    // group are zero too.
    for (std::size_t i = 0; i < layout.size(); i += 3) {
        std::uint32_t group = layout[i] << 16;
        group |= i + 1 < layout.size() ? layout[i + 1] << 8 : 0;
        group |= i + 2 < layout.size() ? layout[i + 2] : 0;
        // No padding is written: one byte left gives 1 * 4 / 3 + 1 = 2 letters, two give 3, and
        // three or more reach the limit of 4. An empty layout still has its four check bytes and
        // spells as 6 letters.
        const std::size_t chars = std::min<std::size_t>(4, (layout.size() - i) * 4 / 3 + 1);
        for (std::size_t c = 0; c < chars; ++c) {
            text += alphabet[(group >> (18 - 6 * c)) & 0x3f];
        }
    }
    return text;
}

// version, secret, code, count: the start of every layout.
Bytes LayoutStart(std::uint8_t version, std::uint32_t code, std::uint8_t count) {
    // One byte for the version, then the secret, all filled with 0x33; the first byte is
    // overwritten just below.
    Bytes layout(1 + MatchSecretBytes, 0x33);
    layout[0] = version;
    // The join code goes in as four bytes, highest first: 1000000 is 0x000f4240 and becomes 00 0f
    // 42 40.
    for (int shift = 24; shift >= 0; shift -= 8) {
        layout.push_back(static_cast<std::uint8_t>(code >> shift));
    }
    // The count is written as given and compared with nothing, which lets a test promise more
    // endpoints than it appends.
    layout.push_back(count);
    return layout;
}

// Appends to its own copy, so pieces such as v4 can be used again in many rows. Nested calls read
// from the inside out: With(With(start, v4), NoOffer) is start, v4, NoOffer.
Bytes With(Bytes layout, const Bytes& more) {
    layout.insert(layout.end(), more.begin(), more.end());
    return layout;
}

// What follows the endpoints when the host offers no ICE.
const Bytes NoOffer = {0};

TEST(Invitation, TheTestsOwnSpellingOfALayoutIsTheEncodersOwn) {
    // So that the malformed layouts below differ from good ones only where they mean to.
    const Bytes v4 = {4, 203, 0, 113, 9, 0xc7, 0x38};
    // An endpoint is its family, its address bytes and its port with the high byte first: 0xc7,
    // 0x38 is 0xc738, or 51000. If the encoder's layout changes, this fails and the hand-made
    // layouts below must follow, or they would be refused for reasons other than the ones they
    // name.
    EXPECT_EQ(TextOf(With(With(LayoutStart(1, 7, 1), v4), NoOffer)), [] {
        Invitation invitation;
        invitation.Secret.Bytes.fill(0x33);
        invitation.JoinCode = 7;
        invitation.Endpoints = {V4(203, 0, 113, 9, 0xc738)};
        return EncodeInvitation(invitation);
    }());
}

// The answers come in steps: the mark and the form of the version decide whether the text is an
// invitation at all, the number then tells another version, and what is left is damaged. The rows
// follow the same order.
TEST(Invitation, EveryOtherTextIsToldApartAndNeverTakenForAnInvitation) {
    const std::string good = EncodeInvitation(Example(123456, {V4(203, 0, 113, 9, 51000)}));
    // Skips the five characters of "ZRK1-", so that rows can put another prefix before a good
    // body.
    const std::string body = good.substr(5);
    // A layout of 26 bytes spells as 35 characters: the last one carries two unused bits.
    const std::string shortGood = EncodeInvitation(Example(5, {}));
    std::string unusedBitsSet = shortGood;
    unusedBitsSet.back() = static_cast<char>(unusedBitsSet.back() + 1);
    std::string oneCharChanged = good;
    // Picks a letter that surely differs from the one there, whatever the encoder wrote; it is
    // still in the alphabet, so the letter itself is no reason to refuse the text.
    oneCharChanged[20] = oneCharChanged[20] == 'A' ? 'B' : 'A';
    const Bytes v4 = {4, 203, 0, 113, 9, 0xc7, 0x38};
    const Bytes v6 = {6, 0x20, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x10, 0x00};

    Bytes shortLayout = LayoutStart(1, 1, 0);
    // Takes off the count, so the layout ends right after the join code. TextOf hashes what
    // remains, so the check value is correct and it is the reading of the layout that must fail.
    shortLayout.pop_back();

    struct Case {
        const char* Name;
        std::string Text;
        InvitationProblem Problem;
    };
    using P = InvitationProblem;
    // Rows that edit a finished text leave its check value as it was. Rows made with TextOf carry
    // a correct one, so they get past it and show that each field is judged on its own. The long
    // text of version 17 has a body of nothing but A, yet counts as another version: the prefix
    // alone decides that.
    const std::vector<Case> cases = {
        {"empty", "", P::NotAnInvitation},
        {"a sentence", "Let's play tonight", P::NotAnInvitation},
        {"a join code", "123456", P::NotAnInvitation},
        {"no version", "ZRK-" + body, P::NotAnInvitation},
        {"a version with a leading zero", "ZRK01-" + body, P::NotAnInvitation},
        {"a version of five digits", "ZRK12345-" + body, P::NotAnInvitation},
        {"no dash", "ZRK1" + body, P::NotAnInvitation},
        {"lower case mark", "zrk1-" + body, P::NotAnInvitation},
        {"another version", "ZRK2-" + body, P::OtherVersion},
        {"another version, longer", "ZRK17-" + std::string(500, 'A'), P::OtherVersion},
        {"nothing after the dash", "ZRK1-", P::Damaged},
        {"one character changed", oneCharChanged, P::Damaged},
        {"last character cut", good.substr(0, good.size() - 1), P::Damaged},
        {"four characters cut", good.substr(0, good.size() - 4), P::Damaged},
        {"a character added", good + "A", P::Damaged},
        {"padding added", shortGood + "=", P::Damaged},
        {"a space at the end", good + " ", P::Damaged},
        {"a line break inside", good.substr(0, 20) + "\n" + good.substr(20), P::Damaged},
        {"unused bits set", unusedBitsSet, P::Damaged},
        {"a standard base64 letter", good.substr(0, 20) + "+" + good.substr(21), P::Damaged},
        {"far too long", good + std::string(100000, 'A'), P::Damaged},
        {"version inside differs", TextOf(With(LayoutStart(2, 1, 0), NoOffer)), P::Damaged},
        {"join code too high", TextOf(With(LayoutStart(1, 1000000, 0), NoOffer)), P::Damaged},
        {"three endpoints",
         TextOf(With(With(With(With(LayoutStart(1, 1, 3), v4), v6), v4), NoOffer)), P::Damaged},
        {"count beyond the endpoints", TextOf(With(With(LayoutStart(1, 1, 2), v4), NoOffer)),
         P::Damaged},
        {"family 5", TextOf(With(With(LayoutStart(1, 1, 1), {5, 1, 2, 3, 4, 0, 80}), NoOffer)),
         P::Damaged},
        {"port 0", TextOf(With(With(LayoutStart(1, 1, 1), {4, 1, 2, 3, 4, 0, 0}), NoOffer)),
         P::Damaged},
        {"unspecified address",
         TextOf(With(With(LayoutStart(1, 1, 1), {4, 0, 0, 0, 0, 0, 80}), NoOffer)), P::Damaged},
        {"the same endpoint twice", TextOf(With(With(With(LayoutStart(1, 1, 2), v4), v4), NoOffer)),
         P::Damaged},
        {"a byte after the layout",
         TextOf(With(With(With(LayoutStart(1, 1, 1), v4), NoOffer), {0})), P::Damaged},
        {"the layout cut short", TextOf(shortLayout), P::Damaged},
        {"no word on an offer", TextOf(With(LayoutStart(1, 1, 1), v4)), P::Damaged},
        {"no layout at all", TextOf({}), P::Damaged},
    };
    ASSERT_EQ(DecodeInvitation(good).Problem, P::None);
    // Shows that v4 and v6 are good pieces and that two endpoints are allowed, so the row with
    // three can't fail because of a badly written endpoint.
    ASSERT_EQ(
        DecodeInvitation(TextOf(With(With(With(LayoutStart(1, 1, 2), v4), v6), NoOffer))).Problem,
        P::None);
    for (const Case& c : cases) {
        const DecodedInvitation decoded = DecodeInvitation(c.Text);
        EXPECT_EQ(decoded.Problem, c.Problem) << c.Name;
        // The version read from the prefix is checked just for these rows, 2 and 17 here; for the
        // other problems the test expects nothing of it.
        if (c.Problem == P::OtherVersion) {
            EXPECT_NE(decoded.Version, InvitationVersion) << c.Name;
        }
    }
}

TEST(InvitationReply, WhatIsEncodedDecodesToTheSameInOneLine) {
    InvitationReply longest;
    longest.Ice = LongestOffer();
    InvitationReply fewest;
    // The shortest credentials that pass: a ufrag of 3 and a password of 21 are refused in the
    // table below.
    fewest.Ice.Credentials = {"abcd", std::string(22, 'Z')};
    fewest.Ice.Candidates = {Candidate(IceCandidateKind::Host, V4(10, 0, 0, 1, 1), 1, "0")};
    struct Case {
        InvitationReply Reply;
        std::size_t MostChars;
    };
    // A usual reply is short enough to paste into a chat line.
    const std::vector<Case> cases = {{ExampleReply(), 140}, {fewest, 70}, {longest, 760}};
    for (const Case& c : cases) {
        // Checked before encoding, so that a bad example shows up as such and not as a fault of
        // the codec.
        ASSERT_TRUE(IsValidIceOffer(c.Reply.Ice));
        const std::string text = EncodeReply(c.Reply);
        SCOPED_TRACE(text);
        EXPECT_TRUE(text.starts_with("ZRKR1-"));
        EXPECT_LE(text.size(), c.MostChars);
        const DecodedReply decoded = DecodeReply(text);
        ASSERT_EQ(decoded.Problem, InvitationProblem::None);
        EXPECT_EQ(decoded.Version, ReplyVersion);
        EXPECT_EQ(decoded.Value, c.Reply);
    }
}

// Both texts are whole and of the current version, so the marks alone must separate them: in
// "ZRKR1-" an R stands where an invitation has its version number. Neither may be reported as
// damaged or as another version.
TEST(InvitationReply, AnInvitationAndAReplyAreNeverTakenForEachOther) {
    const std::string invitation = EncodeInvitation(Example(123456, {V4(203, 0, 113, 9, 51000)}));
    const std::string reply = EncodeReply(ExampleReply());
    EXPECT_EQ(DecodeReply(invitation).Problem, InvitationProblem::NotAnInvitation);
    EXPECT_EQ(DecodeInvitation(reply).Problem, InvitationProblem::NotAnInvitation);
}

// The layout of ExampleReply with one part replaced.
struct ReplyParts {
    // The parts stand in the order they are written. Length and count bytes are plain data that
    // nothing works out again, so a test that replaces a part brings the matching length, or
    // leaves it wrong on purpose.
    Bytes Version = {1};
    Bytes Ufrag = {4, 'V', 'x', '3', 'q'};
    // Braces make a list of one byte, the length 22. Parentheses, as in Bytes(21, 'p') below, make
    // that many copies instead; mixing them up changes the layout.
    Bytes Password = With({22}, Bytes{'k', '9', '+', 'Z', 'r', '/', '8', 'b', 'T', '2', 'm',
                                      'W', 'q', 'L', 'x', '0', 'p', 'A', '4', 'c', 'Y', 'e'});
    Bytes Count = {3};
    // A candidate is its kind, family, address, port, priority, foundation length and foundation.
    // With IPv4 the offsets are 0, 1, 2 to 5, 6 to 7, 8 to 11, 12 and 13, which the tables below
    // rely on. In the first one 0xc3cb is port 50123 and 0x7effffff is priority 2130706431.
    std::vector<Bytes> Candidates = {
        {0, 4, 192, 168, 1, 20, 0xc3, 0xcb, 0x7e, 0xff, 0xff, 0xff, 1, '1'},
        {1, 4, 203, 0, 113, 9, 0xee, 0x48, 0x64, 0xff, 0xff, 0xff, 1, '2'},
        {3, 6, 0x20, 0, 0, 0,    0,    0,    0,    0,    0,    0, 0,
         0, 0, 0,    0, 1, 0xc0, 0x00, 0x00, 0xff, 0xff, 0xff, 1, '3'},
    };

    // Leaves out the version, because an invitation carries the same bytes after its own fields.
    Bytes Offer() const {
        Bytes offer = With(With(Ufrag, Password), Count);
        for (const Bytes& candidate : Candidates) {
            offer = With(offer, candidate);
        }
        return offer;
    }
    // The check value is made anew from the changed parts, so a refusal comes from the part that
    // was changed and not from the check.
    std::string Text() const { return TextOf(With(Version, Offer()), "ZRKR1-"); }
};

TEST(InvitationReply, TheTestsOwnSpellingOfALayoutIsTheEncodersOwn) {
    // Ties the default parts to the encoder, so a row that changes one of them differs from a good
    // reply in that part alone.
    EXPECT_EQ(ReplyParts().Text(), EncodeReply(ExampleReply()));
}

TEST(InvitationReply, EveryOtherTextIsToldApartAndNeverTakenForAReply) {
    const std::string good = EncodeReply(ExampleReply());
    const std::string body = good.substr(6);
    std::string oneCharChanged = good;
    oneCharChanged[30] = oneCharChanged[30] == 'A' ? 'B' : 'A';
    // Each call starts from fresh default parts, so no row can affect another.
    const auto with = [](auto change) {
        ReplyParts parts;
        change(parts);
        return parts.Text();
    };
    const Bytes host = ReplyParts().Candidates[0];
    // Overwrites one byte of the first candidate, at the IPv4 offsets given with ReplyParts: 0 is
    // the kind, 1 the family, 13 the one foundation character.
    const auto candidateWith = [&](std::size_t at, std::uint8_t value) {
        return with([&](ReplyParts& parts) { parts.Candidates[0][at] = value; });
    };

    struct Case {
        const char* Name;
        std::string Text;
        InvitationProblem Problem;
    };
    using P = InvitationProblem;
    const std::vector<Case> cases = {
        {"empty", "", P::NotAnInvitation},
        {"a sentence", "Here is my reply", P::NotAnInvitation},
        {"no version", "ZRKR-" + body, P::NotAnInvitation},
        {"a version with a leading zero", "ZRKR01-" + body, P::NotAnInvitation},
        {"lower case mark", "zrkr1-" + body, P::NotAnInvitation},
        {"another version", "ZRKR2-" + body, P::OtherVersion},
        {"nothing after the dash", "ZRKR1-", P::Damaged},
        {"one character changed", oneCharChanged, P::Damaged},
        {"last character cut", good.substr(0, good.size() - 1), P::Damaged},
        {"a character added", good + "A", P::Damaged},
        {"a space at the end", good + " ", P::Damaged},
        {"far too long", good + std::string(100000, 'A'), P::Damaged},
        {"version inside differs", with([](ReplyParts& p) { p.Version = {2}; }), P::Damaged},
        {"ufrag of three", with([](ReplyParts& p) {
             // The length byte says 3 as well, so length and text agree and it is the minimum of 4
             // that refuses it.
             p.Ufrag = {3, 'a', 'b', 'c'};
         }),
         P::Damaged},
        {"ufrag of 33", with([](ReplyParts& p) { p.Ufrag = With({33}, Bytes(33, 'a')); }),
         P::Damaged},
        {"ufrag with a dash", with([](ReplyParts& p) { p.Ufrag[2] = '-'; }), P::Damaged},
        {"ufrag with a zero byte", with([](ReplyParts& p) { p.Ufrag[2] = 0; }), P::Damaged},
        {"password of 21", with([](ReplyParts& p) { p.Password = With({21}, Bytes(21, 'p')); }),
         P::Damaged},
        {"password of 65", with([](ReplyParts& p) { p.Password = With({65}, Bytes(65, 'p')); }),
         P::Damaged},
        {"password with a space", with([](ReplyParts& p) { p.Password[5] = ' '; }), P::Damaged},
        {"no candidates", with([](ReplyParts& p) {
             // Count and candidates go together; with the candidates left in, the reply would also
             // be wrong for the bytes after its end.
             p.Count = {0};
             p.Candidates.clear();
         }),
         P::Damaged},
        {"nine candidates", with([&](ReplyParts& p) {
             p.Count = {9};
             p.Candidates.clear();
             for (std::uint8_t i = 1; i <= 9; ++i) {
                 Bytes each = host;
                 each[5] = i;
                 p.Candidates.push_back(each);
             }
         }),
         P::Damaged},
        {"count beyond the candidates", with([](ReplyParts& p) { p.Count = {4}; }), P::Damaged},
        {"kind 4", candidateWith(0, 4), P::Damaged},
        {"family 5", candidateWith(1, 5), P::Damaged},
        {"port 0", with([](ReplyParts& p) {
             // Both port bytes have to go: the port is 0xc3cb, and clearing one would leave a
             // valid number.
             p.Candidates[0][6] = 0;
             p.Candidates[0][7] = 0;
         }),
         P::Damaged},
        {"priority 0", with([](ReplyParts& p) { std::fill_n(p.Candidates[0].begin() + 8, 4, 0); }),
         P::Damaged},
        {"priority of 2^31", with([](ReplyParts& p) {
             // Makes the four bytes 80 00 00 00, one above the highest priority allowed,
             // 0x7fffffff.
             p.Candidates[0][8] = 0x80;
             std::fill_n(p.Candidates[0].begin() + 9, 3, 0);
         }),
         P::Damaged},
        {"empty foundation", with([](ReplyParts& p) {
             // Keeps the 12 bytes from kind to priority, dropping the foundation and its length;
             // the zero added next is the new length.
             p.Candidates[0].resize(12);
             p.Candidates[0].push_back(0);
         }),
         P::Damaged},
        {"foundation with a dot", candidateWith(13, '.'), P::Damaged},
        {"two candidates at one endpoint", with([](ReplyParts& p) {
             p.Candidates[1] = p.Candidates[0];
             // Kind and foundation are made different again, so the shared address and port are
             // all that is left to refuse.
             p.Candidates[1][0] = 1;
             p.Candidates[1][13] = '2';
         }),
         P::Damaged},
        {"a byte after the layout", with([](ReplyParts& p) { p.Candidates[2].push_back(0); }),
         P::Damaged},
        {"the layout cut short", with([](ReplyParts& p) { p.Candidates[2].pop_back(); }),
         P::Damaged},
    };
    // The unchanged reply has to pass first, or the refusals below would prove nothing.
    ASSERT_EQ(DecodeReply(good).Problem, P::None);
    for (const Case& c : cases) {
        const DecodedReply decoded = DecodeReply(c.Text);
        EXPECT_EQ(decoded.Problem, c.Problem) << c.Name;
    }
}

// The host's offer inside an invitation is held to everything a reply's is; what the reply's
// table shows of the offer's own parts holds here through the same reading.
TEST(Invitation, AnOfferInsideIsReadAsStrictlyAsInAReply) {
    const Bytes v4 = {4, 203, 0, 113, 9, 0xc7, 0x38};
    // Ends after the one endpoint, where the word on the offer comes next: 0 for none, 1 when an
    // offer follows. Each row adds that word itself.
    const Bytes start = With(LayoutStart(1, 1, 1), v4);
    const auto offerWith = [](auto change) {
        ReplyParts parts;
        change(parts);
        // Gives the bare offer bytes without version or check value; TextOf adds the check once
        // the whole invitation is put together.
        return parts.Offer();
    };
    const Bytes offer = ReplyParts().Offer();
    Bytes offerCut = offer;
    // Removes the last candidate's only foundation character while its length byte still says 1,
    // so the reading runs out of bytes.
    offerCut.pop_back();

    struct Case {
        const char* Name;
        std::string Text;
        InvitationProblem Problem;
    };
    using P = InvitationProblem;
    const std::vector<Case> cases = {
        {"an offer", TextOf(With(With(start, {1}), offer)), P::None},
        {"an offer and no endpoint", TextOf(With(With(LayoutStart(1, 1, 0), {1}), offer)), P::None},
        {"a word of 2 on the offer", TextOf(With(With(start, {2}), offer)), P::Damaged},
        {"an offer promised, none there", TextOf(With(start, {1})), P::Damaged},
        {"no offer promised, one there", TextOf(With(With(start, {0}), offer)), P::Damaged},
        {"the offer cut short", TextOf(With(With(start, {1}), offerCut)), P::Damaged},
        {"a byte after the offer", TextOf(With(With(With(start, {1}), offer), {0})), P::Damaged},
        {"an offer without candidates", TextOf(With(With(start, {1}), offerWith([](ReplyParts& p) {
                                                        p.Count = {0};
                                                        p.Candidates.clear();
                                                    }))),
         P::Damaged},
        {"an offer with a short ufrag", TextOf(With(With(start, {1}), offerWith([](ReplyParts& p) {
                                                        p.Ufrag = {3, 'a', 'b', 'c'};
                                                    }))),
         P::Damaged},
        {"an offer with two candidates at one endpoint",
         TextOf(With(With(start, {1}), offerWith([](ReplyParts& p) {
                         p.Candidates[1] = p.Candidates[0];
                         // Kind stays the same as the first candidate's here, while the foundation
                         // differs: a repeated endpoint is refused either way.
                         p.Candidates[1][13] = '2';
                     }))),
         P::Damaged},
    };
    for (const Case& c : cases) {
        const DecodedInvitation decoded = DecodeInvitation(c.Text);
        EXPECT_EQ(decoded.Problem, c.Problem) << c.Name;
        if (c.Problem == P::None) {
            EXPECT_EQ(decoded.Value.Ice, ExampleReply().Ice) << c.Name;
            // Encoding the decoded value must give back the very text that was read, which shows
            // that a good layout has one spelling, with or without an endpoint.
            EXPECT_EQ(EncodeInvitation(decoded.Value), c.Text) << c.Name;
        }
    }
}

// Puts the same rules to the offer as a value in memory, before there is any text, so a caller can
// ask IsValidIceOffer before it encodes.
TEST(InvitationReply, OnlyAValidOfferIsOneToEncode) {
    // Changes a fresh copy of the good offer, so each entry of the list breaks it in its own way.
    const auto with = [](auto change) {
        InvitationReply reply = ExampleReply();
        change(reply.Ice);
        return reply.Ice;
    };
    EXPECT_TRUE(IsValidIceOffer(ExampleReply().Ice));
    const std::vector<IceOffer> invalid = {
        with([](IceOffer& o) { o.Credentials.Ufrag = "abc"; }),
        with([](IceOffer& o) { o.Credentials.Password = "short"; }),
        with([](IceOffer& o) { o.Candidates.clear(); }),
        with([](IceOffer& o) { o.Candidates.resize(MostIceCandidates + 1, o.Candidates[0]); }),
        with([](IceOffer& o) { o.Candidates[1].Endpoint = o.Candidates[0].Endpoint; }),
        with([](IceOffer& o) { o.Candidates[0].Endpoint.Port = 0; }),
        with([](IceOffer& o) { o.Candidates[0].Priority = 0x80000000; }),
        with([](IceOffer& o) { o.Candidates[0].Foundation = ""; }),
        with([](IceOffer& o) { o.Candidates[0].Kind = static_cast<IceCandidateKind>(7); }),
    };
    for (std::size_t i = 0; i < invalid.size(); ++i) {
        // The entries have no names; the number counts from 0 in the order of the list, so case 4
        // is the shared endpoint.
        EXPECT_FALSE(IsValidIceOffer(invalid[i])) << "case " << i;
    }
}

}  // namespace
}  // namespace zoruka
