#pragma once
// The door of a hosting: every connection says hello here before it is the host link's guest.
// Several callers may stand at the door at once, so that a stranger who calls and says nothing
// takes no place of the invited guest's; each must send its first bytes soon and its hello
// within the hello time, and the first hello with the right code goes in. A wrong code is
// refused after a delay, against guessing, and three stop the hosting; a caller of another
// protocol is told the host's versions; a caller with the right code while the host cannot
// take a guest hears it is busy. Anything else a caller sends, and its silence, closes it.
// None of this is told to the host's player: nobody at the door is their guest yet.
//
// The socket layer gives each new connection to Arrived and its bytes to Receive, beats the
// door while anyone stands at it, writes what TakeOutgoing gives to each caller, then closes
// those TakeToClose names.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/seams.h"
#include "link/frame_reader.h"
#include "link/link_timings.h"
#include "link/messages.h"

namespace zoruka {

class HostLink;

using CallerId = std::uint64_t;

class HostDoor {
  public:
    // So many callers may be saying hello at once; one more sends away the one who has stood
    // there longest.
    static constexpr std::size_t MostCallers = 8;
    // So many wrong codes stop the hosting.
    static constexpr int MostWrongCodes = 3;

    HostDoor(HostLink& link, TickSource& linkClock, const LinkTimings& timings,
             ProgramVersion program, std::uint32_t joinCode);

    CallerId Arrived();
    // What Receive did with a caller's bytes: how many it read, and whether the caller went in
    // with them. The bytes from Read on are then the host link's.
    struct Reading {
        std::size_t Read = 0;
        bool WentIn = false;
    };
    Reading Receive(CallerId id, std::span<const std::uint8_t> bytes);
    // The caller's connection ended.
    void Closed(CallerId caller);
    void Beat();

    struct Frame {
        CallerId To = 0;
        std::vector<std::uint8_t> Bytes;
    };
    std::vector<Frame> TakeOutgoing();
    std::vector<CallerId> TakeToClose();

    std::size_t Callers() const { return callers_.size(); }
    int WrongCodes() const { return wrongCodes_; }

  private:
    struct Caller {
        CallerId Id = 0;
        Tick Since = 0;
        FrameReader Reader{LongestGuestFrame};
        bool Heard = false;
        std::optional<Tick> RefuseAt;  // a wrong code's refusal, held back against guessing
    };

    Tick Now() const { return clock_.Now(); }
    Caller* Find(CallerId id);
    void Send(CallerId to, const HostMessage& message);
    void Refuse(CallerId caller, RefusalReason reason);
    void SendAway(CallerId caller, std::optional<LinkFault> goodbye);
    void SendAwayEveryone(std::optional<RefusalReason> reason);
    void Hello(Caller& caller, const HelloMessage& hello, Reading& reading);

    HostLink& link_;
    TickSource& clock_;
    LinkTimings timings_;
    ProgramVersion program_;
    std::uint32_t joinCode_;
    std::vector<Caller> callers_;  // the longest waiting first
    std::vector<Frame> out_;
    std::vector<CallerId> toClose_;
    CallerId nextId_ = 1;
    int wrongCodes_ = 0;
};

}  // namespace zoruka
