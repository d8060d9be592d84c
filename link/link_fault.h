#pragma once
// Why a link closed: the faults a frame can have, and the other endings of a link. The
// values travel in a Bye, so they never change; new ones are added at the end.

#include <cstdint>

namespace zoruka {

enum class LinkFault : std::uint8_t {
    None = 0,          // no fault: the player left
    EmptyFrame,        // a length of 0
    FrameTooLong,      // a length above what this direction may send
    UnknownType,       // a type byte no message has
    WrongDirection,    // a message the other side sends
    Truncated,         // the payload ends before the message does
    TrailingBytes,     // bytes after the message's last field
    BadMagic,          // a hello that is not ours
    OutOfRange,        // a field outside the values it may take
    ReservedBits,      // a reserved bit or byte that is not 0
    DuplicateRank,     // two controls at the same place of the stacking order
    OutsideBoard,      // a control outside the board, or a label or lamp outside its parent
    SequenceGap,       // a press or isse whose number is not the last one plus 1
    VersionAhead,      // a press that saw a picture never sent
    VersionNotRising,  // a picture no newer than the last one
    UnknownNonce,      // a pong for a ping never sent
    WrongState,        // a message that has no place in the link's state
    Flood,             // more frames than a player can make
    HelloLate,         // no hello within its time
    Lost,              // nothing heard for too long, or the connection broke
};

inline constexpr std::uint8_t LastLinkFault = static_cast<std::uint8_t>(LinkFault::Lost);

// The text of a fault for logs and tests.
const char* LinkFaultName(LinkFault fault);

}  // namespace zoruka
