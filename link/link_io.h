#pragma once
// What both links hand their socket: frames to write and what happened to the link.

#include <cstdint>
#include <vector>

#include "link/link_fault.h"
#include "link/messages.h"

namespace zoruka {

// One whole frame to write. While a socket cannot write as fast as frames come, it may drop a
// picture that a newer picture follows: each one shows the whole board.
struct OutgoingFrame {
    std::vector<std::uint8_t> Bytes;
    bool IsPicture = false;
};

// What went through a link, for the status line and the figures of a match.
struct LinkCounters {
    std::int64_t BytesIn = 0;
    std::int64_t BytesOut = 0;
    std::int64_t FramesIn = 0;
    std::int64_t FramesOut = 0;
};

enum class NoticeKind : std::uint8_t {
    Joined,            // the guest is in: on the host, a guest joined; on the guest, welcomed
    Refused,           // the guest was refused (Refusal, PeerProgram)
    PeerLeft,          // the other side said goodbye
    Faulted,           // the other side sent what it may not, or said we did (Fault)
    Lost,              // nothing heard for too long, or the connection broke
    ListeningStopped,  // the host stops listening after three wrong codes
    Slow,              // the link is slow: long silence or a long round trip
    Steady,            // ... and no longer
    MatchHalted,       // the host halted a match (Halt), on the guest
    Rejoined,          // the guest came back to its match over a new connection
};

// What the player should be told. A notice whose MatchHalted is set also says the running
// match was halted by it and counts on neither machine.
struct LinkNotice {
    NoticeKind Kind = NoticeKind::Joined;
    LinkFault Fault = LinkFault::None;
    RefusalReason Refusal = RefusalReason::Busy;
    HaltReason Halt = HaltReason::HostStopped;
    ProgramVersion PeerProgram;
    bool MatchHalted = false;

    friend bool operator==(const LinkNotice&, const LinkNotice&) = default;
};

}  // namespace zoruka
