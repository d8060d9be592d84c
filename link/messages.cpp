/*
 * Turns the link's typed messages into byte frames and back. An encoder writes a type byte and the
 * fields in a fixed order into a body, and Frame puts the body's length in front. A decoder takes
 * a frame already stripped of that length, picks a case by the type byte, reads the same fields in
 * the same order and passes them to Result, which returns a fault or the value. No state is kept
 * between calls. A writer's branch and its decoder case are a pair: change a field in one and the
 * other must follow.
 */
#include "link/messages.h"

#include <algorithm>
#include <type_traits>

#include "link/wire.h"

namespace zoruka {
namespace {

// The flags of a control in a picture.
constexpr std::uint8_t ShownFlag = 1;
constexpr std::uint8_t TallFlag = 2;
constexpr std::uint8_t ControlFlags = ShownFlag | TallFlag;

// The type bytes each side's messages are numbered from: a type of the other side's range
// is a message sent the wrong way, any other one unknown.
constexpr std::uint8_t FirstGuestType = 0x01;
constexpr std::uint8_t LastGuestType = 0x3F;
// 0x40, like 0x00 and 0x80 upwards, lies in neither range, so both decoders call it unknown. A
// number inside a range but without a message, such as 0x09, is unknown to the guest frame decoder
// and a wrong direction to the host frame decoder.
constexpr std::uint8_t FirstHostType = 0x41;
constexpr std::uint8_t LastHostType = 0x7F;

// A branch no message may reach: a new message type must be written before this compiles.
template <typename>
[[maybe_unused]] constexpr bool AlwaysFalse = false;

void WriteProgram(WireWriter& out, const ProgramVersion& program) {
    out.U8(program.Major);
    out.U8(program.Minor);
}

ProgramVersion ReadProgram(WireReader& in) {
    ProgramVersion program;
    program.Major = in.U8();
    program.Minor = in.U8();
    return program;
}

void WriteToken(WireWriter& out, const RejoinToken& token) {
    for (const std::uint8_t b : token) {
        out.U8(b);
    }
}

RejoinToken ReadToken(WireReader& in) {
    RejoinToken token{};
    std::generate(token.begin(), token.end(), [&in] { return in.U8(); });
    return token;
}

// A picture has a fixed size: 10 bytes ahead of the controls, then 8 for each one. Nothing on the
// wire numbers a control, so its place in the array tells which it is, and both sides must keep
// the same order.
void WritePicture(WireWriter& out, const PictureMessage& picture) {
    out.U32(picture.Version);
    out.U32(picture.AckSequence);
    out.U8(picture.Board.State);
    out.U8(0);  // reserved
    for (const DrawnControl& c : picture.Board.Controls) {
        // Both flags share one byte: hidden and tall gives 2, shown and tall 3.
        out.U8(static_cast<std::uint8_t>((c.Visible ? ShownFlag : 0) | (c.Tall ? TallFlag : 0)));
        out.U8(c.Card);
        out.I16(c.Left);
        out.I16(c.Top);
        out.U8(c.Rank);
        out.U8(c.Extra);
    }
}

// The visitor is built once for each alternative, and if constexpr keeps just that type's branch,
// so a branch may name fields other messages lack. The type byte goes first, as the decoder
// switches on it before it reads a field. Ranges are tested in the decoder, not here, so the
// caller has to fill in values the decoder accepts.
void WriteGuestPayload(WireWriter& out, const GuestMessage& message) {
    std::visit(
        [&out](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, HelloMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::Hello));
                for (const std::uint8_t b : HelloMagic) {
                    out.U8(b);
                }
                out.U16(m.Protocol);
                WriteProgram(out, m.Program);
                out.U32(m.Code);
                out.U8(m.Device);
                // The token is written only under the current protocol number. That number has
                // already gone out, so the reader knows whether to expect these bytes.
                if (m.Protocol == ProtocolVersion) {
                    WriteToken(out, m.Token);
                }
            } else if constexpr (std::is_same_v<M, PressMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::Press));
                out.U32(m.Sequence);
                out.U32(m.SeenVersion);
                out.U8(m.Slot);
                out.U8(m.SeenCard);
                out.U8(static_cast<std::uint8_t>(m.Aim));
                out.U8(m.Device);
            } else if constexpr (std::is_same_v<M, IsseMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::Isse));
                out.U32(m.Sequence);
                out.U32(m.SeenVersion);
            } else if constexpr (std::is_same_v<M, StampMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::Stamp));
            } else if constexpr (std::is_same_v<M, StopRequestMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::StopRequest));
            } else if constexpr (std::is_same_v<M, PingMessage>) {
                // Pings, pongs and goodbyes are the same types in both variants; the type byte
                // tells the directions apart, 0x06 for this ping and 0x49 for the host's.
                out.U8(static_cast<std::uint8_t>(MessageType::GuestPing));
                out.U32(m.Nonce);
            } else if constexpr (std::is_same_v<M, PongMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::GuestPong));
                out.U32(m.Nonce);
            } else if constexpr (std::is_same_v<M, ByeMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::GuestBye));
                out.U8(static_cast<std::uint8_t>(m.Reason));
            } else {
                // The condition depends on M, so it is evaluated just for a type that reaches this
                // branch; a plain false could stop the build even when no type does.
                static_assert(AlwaysFalse<M>, "every guest message is written");
            }
        },
        message);
}

// Works as WriteGuestPayload does, over the host's variant. A type both variants hold, such as
// ByeMessage, must get its host number here, or the guest would report a wrong direction.
void WriteHostPayload(WireWriter& out, const HostMessage& message) {
    std::visit(
        [&out](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, WelcomeMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::Welcome));
                out.U16(m.Protocol);
                WriteProgram(out, m.Program);
                WriteToken(out, m.Token);
            } else if constexpr (std::is_same_v<M, RefusalMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::Refusal));
                out.U8(static_cast<std::uint8_t>(m.Reason));
                out.U16(m.Protocol);
                WriteProgram(out, m.Program);
            } else if constexpr (std::is_same_v<M, RulesMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::Rules));
                out.U8(m.Level);
                out.U8(m.Flags);
                out.I32(m.Open);
                out.I32(m.Foul);
                out.I32(m.Lock);
            } else if constexpr (std::is_same_v<M, PictureMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::Picture));
                WritePicture(out, m);
            } else if constexpr (std::is_same_v<M, SoundMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::Sound));
                out.U8(m.Sound);
            } else if constexpr (std::is_same_v<M, BeepMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::Beep));
            } else if constexpr (std::is_same_v<M, MatchOverMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::MatchOver));
                out.U8(static_cast<std::uint8_t>(m.GuestOutcome));
                out.U8(m.Level);
                out.U32(m.PlayTime);
            } else if constexpr (std::is_same_v<M, MatchHaltedMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::MatchHalted));
                out.U8(static_cast<std::uint8_t>(m.Reason));
            } else if constexpr (std::is_same_v<M, PingMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::HostPing));
                out.U32(m.Nonce);
            } else if constexpr (std::is_same_v<M, PongMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::HostPong));
                out.U32(m.Nonce);
            } else if constexpr (std::is_same_v<M, ByeMessage>) {
                out.U8(static_cast<std::uint8_t>(MessageType::HostBye));
                out.U8(static_cast<std::uint8_t>(m.Reason));
            } else {
                static_assert(AlwaysFalse<M>, "every host message is written");
            }
        },
        message);
}

// The body is written first because its size, type byte included, has to stand in front of it. A
// ping has a body of 1 + 4 = 5 bytes, so the length written is 5 and the frame is 7 bytes long.
// The length is 16 bits wide, so a body has to stay under 65536 bytes.
template <typename Write, typename Message>
std::vector<std::uint8_t> Frame(Write write, const Message& message) {
    WireWriter body;
    write(body, message);
    WireWriter out;
    out.U16(static_cast<std::uint16_t>(body.Bytes().size()));
    std::vector<std::uint8_t> bytes = out.Take();
    bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
    return bytes;
}

// The fault of a message whose fields were all read: a short payload, trailing bytes, or
// the range fault its checks found.
LinkFault Ending(const WireReader& in, LinkFault range) {
    // Shortness is tested first: after a failed read the fields are not what the sender wrote, so
    // a range fault found in them would mean nothing.
    if (!in.Ok()) {
        return LinkFault::Truncated;
    }
    if (!in.Finish()) {
        return LinkFault::TrailingBytes;
    }
    return range;
}

bool IsDevice(std::uint8_t device) {
    return device == MouseOnWire || device == KeysOnWire;
}

// Compares the raw byte, which is enough for an enum numbered from 0 without gaps. A value added
// at the end of such an enum needs its Last constant moved too.
template <typename Enum>
bool AtMost(std::uint8_t value, Enum last) {
    return value <= static_cast<std::uint8_t>(last);
}

// Value stays default-built, which for a variant is its first alternative: a failed guest frame
// holds a default hello. So the caller has to look at Fault before Value.
template <typename Message>
Decoded<Message> Fault(LinkFault fault) {
    Decoded<Message> decoded;
    decoded.Fault = fault;
    return decoded;
}

// The caller names Message and Value is deduced, so a plain PingMessage is converted into the
// variant here. The range verdict comes in ready-made and Ending may overrule it.
template <typename Message, typename Value>
Decoded<Message> Result(const WireReader& in, LinkFault range, Value value) {
    const LinkFault fault = Ending(in, range);
    if (fault != LinkFault::None) {
        return Fault<Message>(fault);
    }
    return Decoded<Message>{LinkFault::None, std::move(value)};
}

bool IsHostType(std::uint8_t type) {
    return type >= FirstHostType && type <= LastHostType;
}
bool IsGuestType(std::uint8_t type) {
    return type >= FirstGuestType && type <= LastGuestType;
}

}  // namespace

std::uint8_t DeviceOnWire(PressDevice device) {
    return device == PressDevice::Keys ? KeysOnWire : MouseOnWire;
}

// Any byte but KeysOnWire becomes the mouse, so a bad number would go unnoticed here;
// DecodeGuestFrame refuses such a number through IsDevice.
PressDevice DeviceFromWire(std::uint8_t device) {
    return device == KeysOnWire ? PressDevice::Keys : PressDevice::Mouse;
}

std::vector<std::uint8_t> EncodeGuestFrame(const GuestMessage& message) {
    return Frame(WriteGuestPayload, message);
}

std::vector<std::uint8_t> EncodeHostFrame(const HostMessage& message) {
    return Frame(WriteHostPayload, message);
}

// Expects one message without its length bytes. Each case reads its fields first and judges them
// afterwards, so that Ending can tell a short frame from a bad value.
Decoded<GuestMessage> DecodeGuestFrame(std::span<const std::uint8_t> frame) {
    if (frame.empty()) {
        return Fault<GuestMessage>(LinkFault::EmptyFrame);
    }
    const std::uint8_t type = frame[0];
    WireReader in(frame.subspan(1));
    // MessageType has a fixed underlying type, so the cast is defined for a byte with no
    // enumerator, which then falls to default. So do the host's types, which have no case here.
    switch (static_cast<MessageType>(type)) {
        case MessageType::Hello: {
            HelloMessage m;
            bool magic = true;
            for (const std::uint8_t b : HelloMagic) {
                // The read stands left of && so that it happens even after a mismatch. The other
                // way round, a wrong first byte would leave three bytes unread and shift the
                // fields behind them.
                magic = in.U8() == b && magic;
            }
            m.Protocol = in.U16();
            m.Program = ReadProgram(in);
            m.Code = in.U32();
            m.Device = in.U8();
            // A hello under another protocol number has to end at the device byte, 14 bytes with
            // the type; anything behind it counts as trailing. It still decodes, with the token
            // left at its default, so the caller can look at its Protocol.
            if (m.Protocol == ProtocolVersion) {
                m.Token = ReadToken(in);
            }
            LinkFault range = LinkFault::None;
            // A wrong magic outranks a bad code or device. The code 999999 passes and 1000000 does
            // not.
            if (!magic) {
                range = LinkFault::BadMagic;
            } else if (m.Code > HighestJoinCode || !IsDevice(m.Device)) {
                range = LinkFault::OutOfRange;
            }
            return Result<GuestMessage>(in, range, m);
        }
        case MessageType::Press: {
            PressMessage m;
            m.Sequence = in.U32();
            m.SeenVersion = in.U32();
            m.Slot = in.U8();
            m.SeenCard = in.U8();
            const std::uint8_t aim = in.U8();
            m.Device = in.U8();
            // The cast comes before the check but does no harm: an aim of 3 fails AtMost below,
            // and m is then dropped in favour of the fault.
            m.Aim = static_cast<PressAim>(aim);
            // Slots count from 0, so SlotsOnWire itself is already out of range. NoCard is refused
            // as well, since a press has to name the card it saw.
            const bool inRange = m.Slot < SlotsOnWire && m.SeenCard > NoCard &&
                                 m.SeenCard <= HighestCardOnWire && AtMost(aim, LastPressAim) &&
                                 IsDevice(m.Device);
            return Result<GuestMessage>(in, inRange ? LinkFault::None : LinkFault::OutOfRange, m);
        }
        case MessageType::Isse: {
            IsseMessage m;
            m.Sequence = in.U32();
            m.SeenVersion = in.U32();
            return Result<GuestMessage>(in, LinkFault::None, m);
        }
        case MessageType::Stamp:
            // There are no fields to read, but Result still has to run: a stamp frame longer than
            // its type byte is a fault.
            return Result<GuestMessage>(in, LinkFault::None, StampMessage{});
        case MessageType::StopRequest:
            return Result<GuestMessage>(in, LinkFault::None, StopRequestMessage{});
        case MessageType::GuestPing: {
            const PingMessage m{in.U32()};
            return Result<GuestMessage>(in, LinkFault::None, m);
        }
        case MessageType::GuestPong: {
            const PongMessage m{in.U32()};
            return Result<GuestMessage>(in, LinkFault::None, m);
        }
        case MessageType::GuestBye: {
            const std::uint8_t reason = in.U8();
            const ByeMessage m{static_cast<LinkFault>(reason)};
            return Result<GuestMessage>(
                in, reason <= LastLinkFault ? LinkFault::None : LinkFault::OutOfRange, m);
        }
        default:
            break;
    }
    return Fault<GuestMessage>(IsHostType(type) ? LinkFault::WrongDirection
                                                : LinkFault::UnknownType);
}

// The counterpart of DecodeGuestFrame for frames from the host. Both rank their faults through
// Ending, so a change of that order affects both directions.
Decoded<HostMessage> DecodeHostFrame(std::span<const std::uint8_t> frame) {
    if (frame.empty()) {
        return Fault<HostMessage>(LinkFault::EmptyFrame);
    }
    const std::uint8_t type = frame[0];
    WireReader in(frame.subspan(1));
    switch (static_cast<MessageType>(type)) {
        case MessageType::Welcome: {
            WelcomeMessage m;
            m.Protocol = in.U16();
            m.Program = ReadProgram(in);
            m.Token = ReadToken(in);
            return Result<HostMessage>(
                in, m.Token == RejoinToken{} ? LinkFault::OutOfRange : LinkFault::None, m);
        }
        case MessageType::Refusal: {
            RefusalMessage m;
            const std::uint8_t reason = in.U8();
            m.Reason = static_cast<RefusalReason>(reason);
            m.Protocol = in.U16();
            m.Program = ReadProgram(in);
            return Result<HostMessage>(
                in, AtMost(reason, LastRefusalReason) ? LinkFault::None : LinkFault::OutOfRange, m);
        }
        case MessageType::Rules: {
            RulesMessage m;
            m.Level = in.U8();
            m.Flags = in.U8();
            m.Open = in.I32();
            m.Foul = in.I32();
            m.Lock = in.I32();
            LinkFault range = LinkFault::None;
            // Only the bits of AllRules, 31, may be set: 5 passes, while 32 & ~31 leaves 32 and is
            // refused. This verdict outranks a bad level or a negative number; 0 is allowed in all
            // three numbers.
            if ((m.Flags & ~AllRules) != 0) {
                range = LinkFault::ReservedBits;
            } else if (m.Level > HighestLevelOnWire || m.Open < 0 || m.Foul < 0 || m.Lock < 0) {
                range = LinkFault::OutOfRange;
            }
            return Result<HostMessage>(in, range, m);
        }
        case MessageType::Picture: {
            PictureMessage m;
            m.Version = in.U32();
            m.AckSequence = in.U32();
            m.Board.State = in.U8();
            // Reserved bits are gathered over this byte and the controls' flags instead of
            // returned at once, so that a short picture is still reported as truncated.
            bool reserved = in.U8() != 0;
            for (DrawnControl& c : m.Board.Controls) {
                const std::uint8_t flags = in.U8();
                reserved = reserved || (flags & ~ControlFlags) != 0;
                c.Visible = (flags & ShownFlag) != 0;
                c.Tall = (flags & TallFlag) != 0;
                c.Card = in.U8();
                c.Left = in.I16();
                c.Top = in.I16();
                c.Rank = in.U8();
                c.Extra = in.U8();
            }
            LinkFault range = reserved ? LinkFault::ReservedBits : LinkFault::None;
            // The board is checked only when it was read whole and without reserved bits. The
            // fields of a short one could give a fault that has nothing to do with what was sent.
            if (range == LinkFault::None && in.Ok()) {
                range = CheckPicture(m.Board);
            }
            return Result<HostMessage>(in, range, m);
        }
        case MessageType::Sound: {
            const SoundMessage m{in.U8()};
            return Result<HostMessage>(
                in, m.Sound == CountdownOnWire ? LinkFault::None : LinkFault::OutOfRange, m);
        }
        case MessageType::Beep:
            return Result<HostMessage>(in, LinkFault::None, BeepMessage{});
        case MessageType::MatchOver: {
            MatchOverMessage m;
            const std::uint8_t outcome = in.U8();
            m.GuestOutcome = static_cast<SideOutcome>(outcome);
            m.Level = in.U8();
            m.PlayTime = in.U32();
            // The play time is read as unsigned, so the upper bound is what keeps out a value a
            // signed 32-bit count can't hold: 0x7FFFFFFF passes, 0x80000000 does not.
            const bool inRange = AtMost(outcome, LastSideOutcome) &&
                                 m.Level <= HighestLevelOnWire && m.PlayTime <= LongestPlayTime;
            return Result<HostMessage>(in, inRange ? LinkFault::None : LinkFault::OutOfRange, m);
        }
        case MessageType::MatchHalted: {
            const std::uint8_t reason = in.U8();
            const MatchHaltedMessage m{static_cast<HaltReason>(reason)};
            return Result<HostMessage>(
                in, AtMost(reason, LastHaltReason) ? LinkFault::None : LinkFault::OutOfRange, m);
        }
        case MessageType::HostPing: {
            const PingMessage m{in.U32()};
            return Result<HostMessage>(in, LinkFault::None, m);
        }
        case MessageType::HostPong: {
            const PongMessage m{in.U32()};
            return Result<HostMessage>(in, LinkFault::None, m);
        }
        case MessageType::HostBye: {
            const std::uint8_t reason = in.U8();
            const ByeMessage m{static_cast<LinkFault>(reason)};
            return Result<HostMessage>(
                in, reason <= LastLinkFault ? LinkFault::None : LinkFault::OutOfRange, m);
        }
        default:
            break;
    }
    return Fault<HostMessage>(IsGuestType(type) ? LinkFault::WrongDirection
                                                : LinkFault::UnknownType);
}

// The names are string literals, so the pointer stays valid and must not be freed. The switch has
// no default, which lets a compiler warn of a fault left without a name; the return after it
// answers for a number that matches no case.
const char* LinkFaultName(LinkFault fault) {
    switch (fault) {
        case LinkFault::None:
            return "none";
        case LinkFault::EmptyFrame:
            return "empty frame";
        case LinkFault::FrameTooLong:
            return "frame too long";
        case LinkFault::UnknownType:
            return "unknown type";
        case LinkFault::WrongDirection:
            return "wrong direction";
        case LinkFault::Truncated:
            return "truncated";
        case LinkFault::TrailingBytes:
            return "trailing bytes";
        case LinkFault::BadMagic:
            return "bad magic";
        case LinkFault::OutOfRange:
            return "out of range";
        case LinkFault::ReservedBits:
            return "reserved bits";
        case LinkFault::DuplicateRank:
            return "duplicate rank";
        case LinkFault::OutsideBoard:
            return "outside the board";
        case LinkFault::SequenceGap:
            return "sequence gap";
        case LinkFault::VersionAhead:
            return "version ahead";
        case LinkFault::VersionNotRising:
            return "version not rising";
        case LinkFault::UnknownNonce:
            return "unknown nonce";
        case LinkFault::WrongState:
            return "wrong state";
        case LinkFault::Flood:
            return "flood";
        case LinkFault::HelloLate:
            return "hello late";
        case LinkFault::Lost:
            return "lost";
    }
    return "unknown";
}

}  // namespace zoruka
