/*
 * Runs one end of a link: it cuts received bytes into frames, queues outgoing frames and notices,
 * and works out when the next beat is due. Bytes come in through Receive and the passing of time
 * through Beat, and the Take methods hand over what has gathered. These two inputs lead to
 * Announce, which tells the driver once that output waits. SendFrame and Notify only queue, so
 * code that calls them elsewhere has to see that Announce follows.
 */
#include "link/peer_link.h"

#include <algorithm>
#include <utility>

namespace zoruka {

PeerLink::PeerLink(TickSource& linkClock, const LinkTimings& timings, std::size_t longestFrame)
    : clock_(linkClock), timings_(timings), longestFrame_(longestFrame), reader_(longestFrame) {}

void PeerLink::SetDriver(LinkDriver* driver) {
    driver_ = driver;
    outputAnnounced_ = false;
    closeTold_ = false;
    beatToldFor_.reset();
    if (driver_ != nullptr) {
        driver_->BeatIn(std::nullopt);
    }
    Announce();
}

void PeerLink::StartReading() {
    reader_ = FrameReader(longestFrame_);
    byeReceived_ = false;
    watch_.Connected(Now());
}

void PeerLink::SendFrame(std::vector<std::uint8_t> bytes, bool isPicture) {
    counters_.BytesOut += static_cast<std::int64_t>(bytes.size());
    ++counters_.FramesOut;
    out_.push_back({std::move(bytes), isPicture});
}

void PeerLink::Notify(NoticeKind kind, LinkFault fault) {
    LinkNotice notice;
    notice.Kind = kind;
    notice.Fault = fault;
    notices_.push_back(notice);
}

std::vector<OutgoingFrame> PeerLink::TakeOutgoing() {
    // Clearing the flag lets the next Announce speak up again; otherwise later frames would wait
    // untold.
    outputAnnounced_ = false;
    return std::exchange(out_, {});
}

bool PeerLink::TakeStatusChange() {
    const Status now = StatusNow();
    if (now == statusTaken_) {
        return false;
    }
    statusTaken_ = now;
    return true;
}

std::vector<LinkNotice> PeerLink::TakeNotices() {
    outputAnnounced_ = false;
    return std::exchange(notices_, {});
}

void PeerLink::Receive(std::span<const std::uint8_t> bytes) {
    if (!Reading() || byeReceived_) {
        return;  // nothing is read after a fault or a goodbye
    }
    counters_.BytesIn += static_cast<std::int64_t>(bytes.size());
    watch_.Heard(Now());
    // Each frame is cut and taken before the next is read: a frame that ends the link leaves
    // the bytes after it unread.
    LinkFault fault = LinkFault::None;
    // One and a half frames take two passes: the first takes the whole frame, the second feeds the
    // half, finds no frame ready and stops. The rest is awaited in a later call.
    while (!bytes.empty() && Reading() && !byeReceived_ && fault == LinkFault::None) {
        bytes = bytes.subspan(reader_.Feed(bytes));
        fault = reader_.Fault();
        if (fault != LinkFault::None || !reader_.FrameReady()) {
            break;
        }
        const std::vector<std::uint8_t> frame = reader_.TakeFrame();
        ++counters_.FramesIn;
        fault = TakeFrame(frame);
    }
    if (fault != LinkFault::None) {
        Fail(fault);
    } else {
        Dispatch();
    }
    Announce();
}

void PeerLink::PeerClosed() {
    ConnectionBroke();
    Announce();
}

void PeerLink::Beat() {
    const Tick now = Now();
    if (BeatJoined(now)) {
        const PeerWatch::Beat beat = watch_.Check(now, timings_, byeReceived_, InMatch());
        if (beat.Lost) {
            Lose();
        } else {
            if (beat.Interrupted) {
                MatchInterrupted();
            }
            if (beat.Resume) {
                MatchResumed();
            }
            if (beat.PingNonce) {
                SendPing(*beat.PingNonce);
            }
            if (beat.SlowChanged) {
                Notify(*beat.SlowChanged ? NoticeKind::Slow : NoticeKind::Steady);
            }
            Dispatch();
        }
    }
    Announce();
}

void PeerLink::HoldDispatch(bool held) {
    dispatchHeld_ = held;
    Dispatch();
    Announce();
}

void PeerLink::Dispatch() {
    if (dispatching_ || dispatchHeld_ || !CanDispatch()) {
        return;
    }
    // Should DispatchWaiting lead back here, the nested call returns at once instead of starting
    // on the same work again.
    dispatching_ = true;
    DispatchWaiting();
    dispatching_ = false;
}

void PeerLink::Announce() {
    if (boardMoved_) {
        // Cleared before the call, so a move made inside the callback is kept for the next
        // Announce.
        boardMoved_ = false;
        if (boardChanged_) {
            boardChanged_();
        }
    }
    if (driver_ == nullptr) {
        return;
    }
    // A connection to close is told once, as frames and notices are.
    const bool closing = PeerToClose();
    const bool newClose = closing && !closeTold_;
    closeTold_ = closing;
    const bool newStatus = !(StatusNow() == statusTaken_);
    if ((!out_.empty() || !notices_.empty() || newClose || newStatus) && !outputAnnounced_) {
        // Set before the call: a driver that takes the output inside it clears the flag, and
        // setting it afterwards would silence the next announcement.
        outputAnnounced_ = true;
        driver_->OutputWaiting();
    }
    TellBeats();
}

namespace {

constexpr Tick SecondMs = 1000;

}  // namespace

PeerLink::Status PeerLink::StatusNow() const {
    Status status{watch_.RoundTripTime(), watch_.Slow(), ShownState(), watch_.Interrupted(), {}};
    if (const std::optional<Tick> in = ResumeIn()) {
        // Rounds up: 2001 ms shows 3, 2000 shows 2, and the last millisecond still shows 1.
        status.ResumeSeconds = (*in + SecondMs - 1) / SecondMs;
    }
    return status;
}

std::optional<Tick> PeerLink::NextBeatIn() const {
    std::optional<Tick> in = NextWakeIn();
    if (!beatenByMasterClock_) {
        if (const std::optional<Tick> due = DueIn()) {
            in = in ? std::min(*in, *due) : *due;
        }
    }
    // The countdown after an interruption is shown in whole seconds: a beat as each one
    // goes by tells the status.
    if (const std::optional<Tick> resume = ResumeIn()) {
        // With 2300 ms left, the shown 3 turns to 2 in 300. On a whole second the next change is a
        // full 1000 away, where a plain remainder of 0 would ask for a beat at once.
        const Tick toNextSecond = *resume % SecondMs == 0 ? SecondMs : *resume % SecondMs;
        in = in ? std::min(*in, toNextSecond) : toNextSecond;
    }
    return in;
}

void PeerLink::TellBeats() {
    if (driver_ == nullptr) {
        return;
    }
    const std::optional<Tick> in = NextBeatIn();
    const std::optional<Tick> dueAt = in ? std::optional<Tick>(Now() + *in) : std::nullopt;
    // The time of the beat is compared, not the delay, which shrinks as the clock runs: 300 ms at
    // 5000 and 200 ms at 5100 both mean 5300, so the driver is not told again.
    if (dueAt != beatToldFor_) {
        beatToldFor_ = dueAt;
        driver_->BeatIn(in);
    }
}

}  // namespace zoruka
