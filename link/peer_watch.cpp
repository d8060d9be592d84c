#include "link/peer_watch.h"

#include <algorithm>

namespace zoruka {

void PeerWatch::Connected(Tick now) {
    *this = PeerWatch();
    connectedAt_ = now;
    lastHeard_ = now;
}

PeerWatch::Beat PeerWatch::Check(Tick now, const LinkTimings& timings, bool leaving, bool inMatch) {
    Beat beat;
    const Tick silent = now - lastHeard_;
    if (!leaving && silent >= (inMatch ? timings.LongestInterruption : timings.LostSilence)) {
        beat.Lost = true;
        return beat;
    }
    if (!inMatch || leaving) {
        interrupted_ = false;
        resumeAt_.reset();
    } else if (silent >= timings.InterruptedSilence) {
        beat.Interrupted = !interrupted_;
        interrupted_ = true;
        resumeAt_.reset();  // silent again during the countdown: it starts over when heard
    } else if (interrupted_) {
        if (!resumeAt_) {
            resumeAt_ = now + timings.ResumeCountdown;
        } else if (now >= *resumeAt_) {
            interrupted_ = false;
            resumeAt_.reset();
            beat.Resume = true;
        }
    }
    if (now - lastPing_ >= timings.PingEvery) {
        lastPing_ = now;
        beat.PingNonce = roundTrip_.PingSent(now);
    }
    const std::optional<Tick> trip = roundTrip_.Median();
    const bool slow =
        now - lastHeard_ >= timings.SlowSilence || (trip && *trip > timings.SlowRoundTrip);
    if (slow != slow_) {
        slow_ = slow;
        beat.SlowChanged = slow;
    }
    return beat;
}

std::optional<Tick> PeerWatch::ResumeIn(Tick now) const {
    if (!interrupted_ || !resumeAt_) {
        return std::nullopt;
    }
    return std::max<Tick>(0, *resumeAt_ - now);
}

}  // namespace zoruka
