// Every message round-trips to the same bytes, and every malformed frame is caught with its
// fault, before any state of a link is involved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless_match.h"
#include "link/messages.h"
#include "link/wire.h"

namespace zoruka {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture taken from a match in play, so that cards, lamps, counts and ranks all vary.
PictureMessage PlayingPicture() {
    GameSettings settings = InitialSettings();
    // Neither side is given the mouse, so the match can go on by Step alone.
    settings.Device = {DevicePaso, DevicePaso};
    HeadlessMatch match(settings, 7);
    match.Start();
    for (int i = 0; i < 80; ++i) {
        match.Step();
    }
    PictureMessage picture;
    // Four different bytes, so that a version written in the wrong byte order could not decode to
    // itself by chance.
    picture.Version = 0x01020304;
    picture.AckSequence = 77;
    picture.Board = TakePicture(match.MatchTable().Scene,
                                static_cast<std::uint8_t>(match.MatchTable().Record.State));
    return picture;
}

// Each byte differs from the others, so a token that is shifted, reordered or cut shows up in the
// comparison.
RejoinToken Token() {
    RejoinToken token{};
    for (std::size_t i = 0; i < token.size(); ++i) {
        token[i] = static_cast<std::uint8_t>(0xF0 + i);
    }
    return token;
}

// Shared by the round trip and the truncation test, so a message added here is covered by both.
// Each entry has to be valid, since the round trip expects no fault.
std::vector<GuestMessage> EveryGuestMessage() {
    return {
        HelloMessage{ProtocolVersion, {2, 1}, 42917, 2},
        HelloMessage{ProtocolVersion, {2, 1}, 42917, 1, Token()},
        // Another protocol's hello is read as far as its versions, for the refusal to name them.
        HelloMessage{1, {2, 0}, 42917, 1},
        PressMessage{5, 9, 3, 53, PressAim::OwnRight, 1},
        IsseMessage{6, 10},
        StampMessage{},
        StopRequestMessage{},
        PingMessage{0xDEADBEEF},
        PongMessage{1},
        ByeMessage{LinkFault::SequenceGap},
    };
}

// The host's counterpart to the list above, under the same rule: valid messages only, with some
// values at their edge, such as a nonce of 0xFFFFFFFF.
std::vector<HostMessage> EveryHostMessage() {
    return {
        WelcomeMessage{ProtocolVersion, {2, 0}, Token()},
        RefusalMessage{RefusalReason::WrongCode, ProtocolVersion, {2, 1}},
        RulesMessage{2, RuleJoker | RuleWhole | RuleCount, 1000, 700, 3000},
        PlayingPicture(),
        SoundMessage{0},
        BeepMessage{},
        MatchOverMessage{SideOutcome::Lost, 1, 123456},
        MatchHaltedMessage{HaltReason::GuestAsked},
        PingMessage{3},
        PongMessage{0xFFFFFFFF},
        ByeMessage{LinkFault::None},
    };
}

// Gives a view into the frame and copies nothing, so the frame must outlive it and must hold at
// least the two length bytes.
std::span<const std::uint8_t> WithoutLength(const Bytes& frame) {
    return std::span<const std::uint8_t>(frame).subspan(2);
}

TEST(WireMessages, EveryMessageDecodesToItselfAndEncodesToTheSameBytes) {
    for (const GuestMessage& message : EveryGuestMessage()) {
        const Bytes frame = EncodeGuestFrame(message);
        ASSERT_LE(frame.size() - 2, LongestGuestFrame);
        // The length is big endian and counts what follows it, not its own two bytes.
        EXPECT_EQ((frame[0] << 8) | frame[1], frame.size() - 2);
        const Decoded<GuestMessage> decoded = DecodeGuestFrame(WithoutLength(frame));
        // Stops here on a fault, because the value of a frame that failed to decode says nothing.
        ASSERT_EQ(decoded.Fault, LinkFault::None) << LinkFaultName(decoded.Fault);
        EXPECT_EQ(decoded.Value, message);
        // Encoding the decoded value again must give the first bytes, so nothing on the wire is
        // dropped or altered on the way through.
        EXPECT_EQ(EncodeGuestFrame(decoded.Value), frame);
    }
    for (const HostMessage& message : EveryHostMessage()) {
        const Bytes frame = EncodeHostFrame(message);
        ASSERT_LE(frame.size() - 2, LongestHostFrame);
        const Decoded<HostMessage> decoded = DecodeHostFrame(WithoutLength(frame));
        ASSERT_EQ(decoded.Fault, LinkFault::None) << LinkFaultName(decoded.Fault);
        EXPECT_EQ(decoded.Value, message);
        EXPECT_EQ(EncodeHostFrame(decoded.Value), frame);
    }
}

TEST(WireMessages, FieldsTravelBigEndianInTheirOrder) {
    // The length 13 is the type byte, two numbers of four bytes, and one byte each for slot, card,
    // aim and device.
    const Bytes press =
        EncodeGuestFrame(PressMessage{0x01020304, 0x0A0B0C0D, 2, 17, PressAim::OwnLeft, 2});
    EXPECT_EQ(press, (Bytes{0, 13, 0x02, 1, 2, 3, 4, 0x0A, 0x0B, 0x0C, 0x0D, 2, 17, 1, 2}));
    // Protocol 1 carries no token, so the hello is 14 bytes: type 1, magic 4, protocol 2, versions
    // 2, code 4 and device 1. The code 999999 is 0x000F423F.
    const Bytes hello = EncodeGuestFrame(HelloMessage{1, {2, 0}, 999999, 1});
    EXPECT_EQ(hello,
              (Bytes{0, 14, 0x01, 'Z', 'R', 'K', 'A', 0, 1, 2, 0, 0x00, 0x0F, 0x42, 0x3F, 1}));
    // Two length bytes, the type, ten bytes of header and 37 controls of eight bytes make 309.
    EXPECT_EQ(EncodeHostFrame(PlayingPicture()).size(), 2U + 1 + 10 + 37 * 8);
}

TEST(WireMessages, EveryTruncationAndATrailingByteAreFaults) {
    // The decoder is a parameter because guest and host frames have different ones with different
    // result types.
    const auto check = [](const Bytes& frame, auto decode, const std::string& what) {
        // Starts at 1 because a body of no bytes is a fault of its own, EmptyFrame, and stops
        // before the full length, which would be valid. For a message that is only its type byte
        // the loop does not run.
        for (std::size_t cut = 1; cut < frame.size() - 2; ++cut) {
            const Bytes shorter(frame.begin() + 2, frame.begin() + 2 + static_cast<long>(cut));
            EXPECT_EQ(decode(shorter).Fault, LinkFault::Truncated) << what << " cut at " << cut;
        }
        Bytes longer(frame.begin() + 2, frame.end());
        longer.push_back(0);
        EXPECT_EQ(decode(longer).Fault, LinkFault::TrailingBytes) << what;
    };
    for (const GuestMessage& m : EveryGuestMessage()) {
        // The index is the message's place in the variant, not the type byte on the wire.
        check(EncodeGuestFrame(m), DecodeGuestFrame, "guest type " + std::to_string(m.index()));
    }
    for (const HostMessage& m : EveryHostMessage()) {
        check(EncodeHostFrame(m), DecodeHostFrame, "host type " + std::to_string(m.index()));
    }
}

// One byte of a valid frame changed (offset counted from the type byte) and the fault that
// must be found.
struct Spoiled {
    const char* What;
    // Chooses the decoder, so the same type byte can be tested as coming from the wrong side.
    bool FromGuest;
    Bytes Frame;
    std::size_t Offset;
    std::uint8_t Value;
    LinkFault Fault;
};

// Drops the length like WithoutLength, but returns a copy, which the cases can alter.
Bytes Body(const Bytes& frame) {
    return {frame.begin() + 2, frame.end()};
}

// The type byte and ten bytes of header come before the controls, so control 2 starts at 1 + 10 +
// 16 = 27. Within a control the flags are at 0, the card at 1, the left edge from 2, the rank at 6
// and the extra value at 7.
std::size_t ControlOffset(int control) {
    return 1 + 10 + static_cast<std::size_t>(control) * 8;
}

TEST(WireMessages, EachFieldOutOfItsRangeIsItsFault) {
    // The frames are valid before a byte is changed, so the fault found can only come from that
    // byte. This hello is of protocol 1 and has no token: turning its protocol into the present
    // one makes the decoder look for a token that is not there.
    const Bytes hello = Body(EncodeGuestFrame(HelloMessage{1, {2, 0}, 12, 1}));
    const Bytes press = Body(EncodeGuestFrame(PressMessage{1, 1, 0, 5, PressAim::Either, 1}));
    const Bytes bye = Body(EncodeGuestFrame(ByeMessage{}));
    const Bytes refusal = Body(EncodeHostFrame(RefusalMessage{}));
    const Bytes rules = Body(EncodeHostFrame(RulesMessage{0, 0, 1, 1, 1}));
    const Bytes picture = Body(EncodeHostFrame(PlayingPicture()));
    const Bytes over = Body(EncodeHostFrame(MatchOverMessage{}));
    const Bytes halted = Body(EncodeHostFrame(MatchHaltedMessage{}));
    const Bytes sound = Body(EncodeHostFrame(SoundMessage{}));
    // Only the last byte of the token is set, so the case that clears offset 20 can take the whole
    // token away by changing a single byte.
    RejoinToken lastByteOnly{};
    lastByteOnly.back() = 1;
    const Bytes welcome =
        Body(EncodeHostFrame(WelcomeMessage{ProtocolVersion, {2, 0}, lastByteOnly}));
    const std::size_t lamp = ControlOffset(SigColor(1));
    const std::size_t count = ControlOffset(TeTxt(0));
    const std::size_t title = ControlOffset(TitlePic);
    // Many cases change the top byte of a longer number: 0x10 at offset 9 turns the code 12 into
    // 268435468, and 0x80 sets the sign bit. The last byte of a control is judged by what the
    // control is: 4 is too much for a lamp, 55 for a count and 1 for the title.
    const Spoiled cases[] = {
        {"magic", true, hello, 1, 'X', LinkFault::BadMagic},
        {"code above six digits", true, hello, 9, 0x10, LinkFault::OutOfRange},
        {"hello device 0", true, hello, 13, 0, LinkFault::OutOfRange},
        {"hello device 3", true, hello, 13, 3, LinkFault::OutOfRange},
        {"this protocol's hello without its token", true, hello, 6, ProtocolVersion,
         LinkFault::Truncated},
        {"slot 4", true, press, 9, 4, LinkFault::OutOfRange},
        {"seen card 0", true, press, 10, 0, LinkFault::OutOfRange},
        {"seen card 54", true, press, 10, 54, LinkFault::OutOfRange},
        {"aim 3", true, press, 11, 3, LinkFault::OutOfRange},
        {"press device 0", true, press, 12, 0, LinkFault::OutOfRange},
        {"bye reason", true, bye, 1, LastLinkFault + 1, LinkFault::OutOfRange},
        {"guest type unknown", true, bye, 0, 0x30, LinkFault::UnknownType},
        {"guest type 0", true, bye, 0, 0x00, LinkFault::UnknownType},
        {"a host's type from the guest", true, bye, 0, 0x4F, LinkFault::WrongDirection},
        {"welcome without a token", false, welcome, 20, 0, LinkFault::OutOfRange},
        {"refusal reason", false, refusal, 1, 3, LinkFault::OutOfRange},
        {"level 3", false, rules, 1, 3, LinkFault::OutOfRange},
        {"rule bits", false, rules, 2, 32, LinkFault::ReservedBits},
        {"negative open", false, rules, 3, 0x80, LinkFault::OutOfRange},
        {"state 3", false, picture, 9, 3, LinkFault::OutOfRange},
        {"reserved byte", false, picture, 10, 1, LinkFault::ReservedBits},
        {"control flag bit", false, picture, title, 4, LinkFault::ReservedBits},
        {"tall title", false, picture, title, 2, LinkFault::ReservedBits},
        {"card on the title", false, picture, title + 1, 5, LinkFault::OutOfRange},
        {"card 54", false, picture, ControlOffset(TePic(0)) + 1, 54, LinkFault::OutOfRange},
        {"left outside", false, picture, title + 2, 0x7F, LinkFault::OutsideBoard},
        {"left negative", false, picture, title + 2, 0xFF, LinkFault::OutsideBoard},
        {"label outside its parent", false, picture, count + 5, 60, LinkFault::OutsideBoard},
        {"rank 37", false, picture, title + 6, 37, LinkFault::OutOfRange},
        {"lamp colour 4", false, picture, lamp + 7, 4, LinkFault::OutOfRange},
        {"count 55", false, picture, count + 7, 55, LinkFault::OutOfRange},
        {"extra on the title", false, picture, title + 7, 1, LinkFault::OutOfRange},
        {"outcome 3", false, over, 1, 3, LinkFault::OutOfRange},
        {"match level 3", false, over, 2, 3, LinkFault::OutOfRange},
        {"play time above 31 bits", false, over, 3, 0x80, LinkFault::OutOfRange},
        {"halt reason", false, halted, 1, 2, LinkFault::OutOfRange},
        {"result sound", false, sound, 1, 1, LinkFault::OutOfRange},
        {"host type unknown", false, halted, 0, 0x7E, LinkFault::UnknownType},
        {"a guest's type from the host", false, halted, 0, 0x02, LinkFault::WrongDirection},
    };
    for (const Spoiled& c : cases) {
        // Works on a copy, because several cases share one frame and must not see each other's
        // change.
        Bytes frame = c.Frame;
        // Guards the write on the next line: an offset past the end would change memory outside
        // the frame.
        ASSERT_LT(c.Offset, frame.size()) << c.What;
        frame[c.Offset] = c.Value;
        const LinkFault fault =
            c.FromGuest ? DecodeGuestFrame(frame).Fault : DecodeHostFrame(frame).Fault;
        EXPECT_EQ(fault, c.Fault) << c.What << ": " << LinkFaultName(fault);
    }
}

TEST(WireMessages, APictureNeedsDistinctRanksAndAHiddenCardShowsNothing) {
    PictureMessage picture = PlayingPicture();
    PictureMessage sameRank = picture;
    // Both ranks are in range by themselves, so only their being equal can be the fault. The
    // encoder writes such a picture without complaint, and it is the decoder that has to catch it.
    sameRank.Board.Controls[0].Rank = sameRank.Board.Controls[1].Rank;
    EXPECT_EQ(DecodeHostFrame(Body(EncodeHostFrame(sameRank))).Fault, LinkFault::DuplicateRank);
    PictureMessage hiddenCard = picture;
    hiddenCard.Board.Controls[BaPic(2)].Visible = false;
    // Card 9 is a valid number and is refused only because the control is hidden.
    hiddenCard.Board.Controls[BaPic(2)].Card = 9;
    EXPECT_EQ(DecodeHostFrame(Body(EncodeHostFrame(hiddenCard))).Fault, LinkFault::OutOfRange);
    // A hidden field mark far to the left is inside this board, but not once mirrored.
    PictureMessage markOut = picture;
    // Being hidden does not excuse a control from the check of its place.
    markOut.Board.Controls[GoBaPic(0)].Visible = false;
    markOut.Board.Controls[GoBaPic(0)].Left = 20;
    EXPECT_EQ(DecodeHostFrame(Body(EncodeHostFrame(markOut))).Fault, LinkFault::OutsideBoard);
}

TEST(WireReader, ReadsNothingPastItsEnd) {
    const Bytes bytes{1, 2, 3};
    WireReader in(bytes);
    EXPECT_EQ(in.U16(), 0x0102);
    // Finish demands that everything was read, and the third byte is still left.
    EXPECT_FALSE(in.Finish());
    // Two bytes are wanted and one is left: the reader gives 0 instead of half a number, and
    // fails.
    EXPECT_EQ(in.U16(), 0);
    EXPECT_FALSE(in.Ok());
    // The third byte would have been enough for this read, but after the failure it is no longer
    // given out, and nothing counts as left.
    EXPECT_EQ(in.U8(), 0) << "a failed reader stays failed";
    EXPECT_EQ(in.Left(), 0U);
}

}  // namespace
}  // namespace zoruka
