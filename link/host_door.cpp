/*
 * Keeps the callers who have not yet been let in, and queues what they are to be sent and whose
 * connections are to be closed. Receive feeds a caller's bytes to its own reader until one frame
 * is whole, and Hello then refuses the caller, holds its refusal back or passes it to the host
 * link. Beat handles what depends on time: silence, late hellos and delayed refusals. Callers
 * leave the list at once, while their last frames and the closing wait to be taken.
 */
#include "link/host_door.h"

#include <algorithm>
#include <utility>

#include "link/host_link.h"

namespace zoruka {

HostDoor::HostDoor(HostLink& link, TickSource& linkClock, const LinkTimings& timings,
                   ProgramVersion program, std::uint32_t joinCode)
    : link_(link), clock_(linkClock), timings_(timings), program_(program), joinCode_(joinCode) {}

// The pointer goes into the vector, so it is good only until a caller is added or removed.
HostDoor::Caller* HostDoor::Find(CallerId id) {
    const auto found = std::find_if(callers_.begin(), callers_.end(),
                                    [id](const Caller& caller) { return caller.Id == id; });
    return found == callers_.end() ? nullptr : &*found;
}

CallerId HostDoor::Arrived() {
    if (callers_.size() >= MostCallers) {
        // Room is made before the new caller is added, so the newcomer is never the one to go.
        // With callers 1 to 8 at the door, the next becomes 9 and caller 1 is closed without a
        // word.
        SendAway(callers_.front().Id, std::nullopt);
    }
    Caller caller;
    caller.Id = nextId_++;
    caller.Since = Now();
    callers_.push_back(std::move(caller));
    return callers_.back().Id;
}

void HostDoor::Send(CallerId to, const HostMessage& message) {
    out_.push_back({to, EncodeHostFrame(message)});
}

void HostDoor::Refuse(CallerId caller, RefusalReason reason) {
    Send(caller, RefusalMessage{reason, ProtocolVersion, program_});
    // No goodbye follows, as the refusal is already the last word.
    SendAway(caller, std::nullopt);
}

// The caller leaves the door, with a goodbye naming its fault when it has one, and its
// connection is closed once what it was sent is written.
void HostDoor::SendAway(CallerId caller, std::optional<LinkFault> goodbye) {
    if (goodbye) {
        Send(caller, ByeMessage{*goodbye});
    }
    std::erase_if(callers_, [caller](const Caller& each) { return each.Id == caller; });
    toClose_.push_back(caller);
}

void HostDoor::SendAwayEveryone(std::optional<RefusalReason> reason) {
    // Each turn removes the front caller, which is what ends the loop; an iterator would not
    // survive the erasing.
    while (!callers_.empty()) {
        if (reason) {
            Refuse(callers_.front().Id, *reason);
        } else {
            SendAway(callers_.front().Id, std::nullopt);
        }
    }
}

HostDoor::Reading HostDoor::Receive(CallerId id, std::span<const std::uint8_t> bytes) {
    Reading reading;
    // Bytes count as read unless the reader takes fewer, so the early returns leave nothing over
    // for the caller of Receive.
    reading.Read = bytes.size();
    Caller* caller = Find(id);
    if (caller == nullptr || bytes.empty()) {
        return reading;  // sent away already: nothing it says counts
    }
    caller->Heard = true;
    if (caller->RefuseAt) {
        // A guest waits for the answer to its hello in silence.
        SendAway(id, LinkFault::WrongState);
        return reading;
    }
    // May stop short of the end; the rest matters once the hello has been answered.
    reading.Read = caller->Reader.Feed(bytes);
    if (caller->Reader.Fault() != LinkFault::None) {
        SendAway(id, caller->Reader.Fault());
        return reading;
    }
    if (!caller->Reader.FrameReady()) {
        return reading;
    }
    const auto decoded = DecodeGuestFrame(caller->Reader.TakeFrame());
    if (decoded.Fault != LinkFault::None) {
        SendAway(id, decoded.Fault);
        return reading;
    }
    const auto* hello = std::get_if<HelloMessage>(&decoded.Value);
    if (hello == nullptr) {
        SendAway(id, LinkFault::WrongState);
        return reading;
    }
    Hello(*caller, *hello, reading);
    // After admission the rest belongs to the host link. Otherwise Find tells whether the caller
    // is still here, as it is after a wrong code; one already refused must not be sent away twice.
    if (!reading.WentIn && reading.Read < bytes.size() && Find(id) != nullptr) {
        // Nothing may follow a hello before its answer.
        SendAway(id, LinkFault::WrongState);
        reading.Read = bytes.size();
    }
    return reading;
}

void HostDoor::Hello(Caller& caller, const HelloMessage& hello, Reading& reading) {
    // Copied first, since the refusals and the erase below destroy the caller this reference
    // names.
    const CallerId id = caller.Id;
    // Checked before the code, so a caller of another protocol does not add to the wrong codes.
    if (hello.Protocol != ProtocolVersion) {
        Refuse(id, RefusalReason::Version);
        return;
    }
    if (hello.Code != joinCode_) {
        ++wrongCodes_;
        // The caller stays in the list until Beat finds the time has come. A wrong code at 2000
        // with a delay of 1000 is refused at the first beat from 3000 on.
        caller.RefuseAt = Now() + timings_.WrongCodeDelay;
        return;
    }
    // A guest is in already, or this machine's own match is running: the caller may join
    // after it.
    if (!link_.Admit(hello)) {
        Refuse(id, RefusalReason::Busy);
        return;
    }
    // Erased without an entry in toClose_, because its connection lives on as the guest's. It must
    // be gone before the others are sent away, or it would be refused as busy with them.
    std::erase_if(callers_, [id](const Caller& each) { return each.Id == id; });
    reading.WentIn = true;
    // The guest is in: whoever else stands at the door is too late.
    SendAwayEveryone(RefusalReason::Busy);
}

void HostDoor::Closed(CallerId caller) {
    // Nothing is queued for closing, as the connection has already ended.
    std::erase_if(callers_, [caller](const Caller& each) { return each.Id == caller; });
}

void HostDoor::Beat() {
    const Tick now = Now();
    // Ids are gathered first and acted on after the loop, because sending a caller away erases
    // from the list being walked.
    std::vector<CallerId> refused;
    std::vector<CallerId> late;
    for (const Caller& caller : callers_) {
        // A caller waiting for its refusal is no longer held to the hello deadlines.
        if (caller.RefuseAt) {
            if (now >= *caller.RefuseAt) {
                refused.push_back(caller.Id);
            }
        } else if (now - caller.Since >= timings_.HelloWithin ||
                   (!caller.Heard && now - caller.Since >= timings_.FirstBytesWithin)) {
            late.push_back(caller.Id);
        }
    }
    for (const CallerId id : late) {
        SendAway(id, LinkFault::HelloLate);
    }
    for (const CallerId id : refused) {
        Refuse(id, RefusalReason::WrongCode);
    }
    // Looked at only when a refusal has just gone out, so that caller still hears why. Others at
    // the door, even those with a refusal pending, are then closed without a word.
    if (!refused.empty() && wrongCodes_ >= MostWrongCodes) {
        SendAwayEveryone(std::nullopt);
        link_.StopListening();
    }
}

std::vector<HostDoor::Frame> HostDoor::TakeOutgoing() {
    // Leaves an empty list behind, so each frame is handed over once.
    return std::exchange(out_, {});
}

std::vector<CallerId> HostDoor::TakeToClose() {
    return std::exchange(toClose_, {});
}

}  // namespace zoruka
