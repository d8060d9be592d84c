#pragma once
// The messages between the host and the guest, and their frames: a big-endian 16-bit length
// (1 + the payload's), a type byte and the payload. Nothing free-form travels: every field is
// a fixed-width number whose range the decoder checks, so that decoding and encoding again
// gives the same bytes. The checks that need the link's state (sequence numbers, versions,
// nonces) are the links' own.

#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "engine/cards.h"
#include "engine/game_settings.h"
#include "engine/match_commands.h"
#include "engine/match_end.h"
#include "link/board_picture.h"
#include "link/link_fault.h"

namespace zoruka {

// Any change of a message's layout raises it; both sides must speak the same one.
inline constexpr std::uint16_t ProtocolVersion = 1;
inline constexpr std::array<std::uint8_t, 4> HelloMagic = {'Z', 'R', 'K', 'A'};

// The longest frame each side may send, the two length bytes not counted.
inline constexpr std::size_t LongestGuestFrame = 64;
inline constexpr std::size_t LongestHostFrame = 512;

// Six decimal digits.
inline constexpr std::uint32_t HighestJoinCode = 999999;

// The numbers the fields of the messages may carry.
// A field slot of the guest's own row, and the card it saw there: a suit card or the joker.
inline constexpr std::uint8_t SlotsOnWire = SlotCount;
inline constexpr std::uint8_t HighestCardOnWire = JokerCard;
// A guest's device travels as the settings' own number for it.
inline constexpr std::uint8_t MouseOnWire = DeviceMouse;
inline constexpr std::uint8_t KeysOnWire = DeviceKeybd;
// The level a match is played at.
inline constexpr std::uint8_t HighestLevelOnWire = LevelCount - 1;
// A play time fits a signed 32-bit count of milliseconds (24.8 days).
inline constexpr std::uint32_t LongestPlayTime = 0x7FFFFFFF;

std::uint8_t DeviceOnWire(PressDevice device);
PressDevice DeviceFromWire(std::uint8_t device);

struct ProgramVersion {
    std::uint8_t Major = 0;
    std::uint8_t Minor = 0;
    friend bool operator==(const ProgramVersion&, const ProgramVersion&) = default;
};

// What a guest's field press aims at, in its own terms: its left pile is the host's right.
enum class PressAim : std::uint8_t { Either = 0, OwnLeft = 1, OwnRight = 2 };
inline constexpr PressAim LastPressAim = PressAim::OwnRight;

enum class RefusalReason : std::uint8_t { Version = 0, WrongCode = 1, Busy = 2 };
inline constexpr RefusalReason LastRefusalReason = RefusalReason::Busy;

// Why a running match was halted by the host.
enum class HaltReason : std::uint8_t { HostStopped = 0, GuestAsked = 1 };
inline constexpr HaltReason LastHaltReason = HaltReason::GuestAsked;

inline constexpr SideOutcome LastSideOutcome = SideOutcome::Drawn;

enum class MessageType : std::uint8_t {
    // From the guest.
    Hello = 0x01,
    Press = 0x02,
    Isse = 0x03,
    Stamp = 0x04,
    StopRequest = 0x05,
    GuestPing = 0x06,
    GuestPong = 0x07,
    GuestBye = 0x08,
    // From the host.
    Welcome = 0x41,
    Refusal = 0x42,
    Rules = 0x43,
    Picture = 0x44,
    Sound = 0x45,
    Beep = 0x46,
    MatchOver = 0x47,
    MatchHalted = 0x48,
    HostPing = 0x49,
    HostPong = 0x4A,
    HostBye = 0x4F,
};

struct HelloMessage {
    std::uint16_t Protocol = ProtocolVersion;
    ProgramVersion Program;
    std::uint32_t Code = 0;
    std::uint8_t Device = MouseOnWire;  // the guest's own
    friend bool operator==(const HelloMessage&, const HelloMessage&) = default;
};

// The guest's field press: the slot of its own row, the card it saw there, where it aimed,
// the rules it plays by (MouseOnWire, KeysOnWire) and the picture it saw.
struct PressMessage {
    std::uint32_t Sequence = 0;
    std::uint32_t SeenVersion = 0;
    std::uint8_t Slot = 0;
    std::uint8_t SeenCard = 0;
    PressAim Aim = PressAim::Either;
    std::uint8_t Device = MouseOnWire;
    friend bool operator==(const PressMessage&, const PressMessage&) = default;
};

struct IsseMessage {
    std::uint32_t Sequence = 0;
    std::uint32_t SeenVersion = 0;
    friend bool operator==(const IsseMessage&, const IsseMessage&) = default;
};

struct StampMessage {
    friend bool operator==(const StampMessage&, const StampMessage&) = default;
};
struct StopRequestMessage {
    friend bool operator==(const StopRequestMessage&, const StopRequestMessage&) = default;
};
struct PingMessage {
    std::uint32_t Nonce = 0;
    friend bool operator==(const PingMessage&, const PingMessage&) = default;
};
struct PongMessage {
    std::uint32_t Nonce = 0;
    friend bool operator==(const PongMessage&, const PongMessage&) = default;
};
struct ByeMessage {
    LinkFault Reason = LinkFault::None;
    friend bool operator==(const ByeMessage&, const ByeMessage&) = default;
};

struct WelcomeMessage {
    std::uint16_t Protocol = ProtocolVersion;
    ProgramVersion Program;
    friend bool operator==(const WelcomeMessage&, const WelcomeMessage&) = default;
};

// Carries the host's versions, so that a guest of another version can say which.
struct RefusalMessage {
    RefusalReason Reason = RefusalReason::Busy;
    std::uint16_t Protocol = ProtocolVersion;
    ProgramVersion Program;
    friend bool operator==(const RefusalMessage&, const RefusalMessage&) = default;
};

// The host's rules, shown on the guest; the guest plays by none of them itself.
inline constexpr std::uint8_t RuleJoker = 1;
inline constexpr std::uint8_t RuleJoint = 2;
inline constexpr std::uint8_t RuleWhole = 4;
inline constexpr std::uint8_t RuleCandy = 8;
inline constexpr std::uint8_t RuleCount = 16;
inline constexpr std::uint8_t AllRules = 31;

struct RulesMessage {
    std::uint8_t Level = 0;
    std::uint8_t Flags = 0;
    std::int32_t Open = 0;
    std::int32_t Foul = 0;
    std::int32_t Lock = 0;
    friend bool operator==(const RulesMessage&, const RulesMessage&) = default;
};

// Version rises with every picture sent; AckSequence is the last guest press or isse the
// host has applied.
struct PictureMessage {
    std::uint32_t Version = 0;
    std::uint32_t AckSequence = 0;
    BoardPicture Board;
    friend bool operator==(const PictureMessage&, const PictureMessage&) = default;
};

// The countdown sound is the only sound sent: each machine plays its own result sound.
inline constexpr std::uint8_t CountdownOnWire = 0;
struct SoundMessage {
    std::uint8_t Sound = CountdownOnWire;
    friend bool operator==(const SoundMessage&, const SoundMessage&) = default;
};
// The guest's own foul or refused isse: the guest beeps under its own Beep flag.
struct BeepMessage {
    friend bool operator==(const BeepMessage&, const BeepMessage&) = default;
};
// The match's end as the guest sees it, at the level it was played at, with its play time.
struct MatchOverMessage {
    SideOutcome GuestOutcome = SideOutcome::Drawn;
    std::uint8_t Level = 0;
    std::uint32_t PlayTime = 0;
    friend bool operator==(const MatchOverMessage&, const MatchOverMessage&) = default;
};
struct MatchHaltedMessage {
    HaltReason Reason = HaltReason::HostStopped;
    friend bool operator==(const MatchHaltedMessage&, const MatchHaltedMessage&) = default;
};

using GuestMessage = std::variant<HelloMessage, PressMessage, IsseMessage, StampMessage,
                                  StopRequestMessage, PingMessage, PongMessage, ByeMessage>;
using HostMessage = std::variant<WelcomeMessage, RefusalMessage, RulesMessage, PictureMessage,
                                 SoundMessage, BeepMessage, MatchOverMessage, MatchHaltedMessage,
                                 PingMessage, PongMessage, ByeMessage>;

// A whole frame, its two length bytes included.
std::vector<std::uint8_t> EncodeGuestFrame(const GuestMessage& message);
std::vector<std::uint8_t> EncodeHostFrame(const HostMessage& message);

template <typename Message>
struct Decoded {
    LinkFault Fault = LinkFault::None;
    Message Value{};
};

// A frame without its two length bytes: the type byte and the payload.
Decoded<GuestMessage> DecodeGuestFrame(std::span<const std::uint8_t> frame);
Decoded<HostMessage> DecodeHostFrame(std::span<const std::uint8_t> frame);

}  // namespace zoruka
