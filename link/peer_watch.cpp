/*
 * Turns the times at which the peer was heard into verdicts: lost, interrupted, going on, slow, or
 * a ping due. Check moves that state on at a beat, and NextCheckIn works out from the same
 * thresholds how long until Check would act, so a condition changed in one must change in the
 * other. An interruption has two stages: interrupted_ without resumeAt_ while the peer is silent,
 * then with it while the countdown runs.
 */
#include "link/peer_watch.h"

#include <algorithm>
#include <utility>

namespace zoruka {

void PeerWatch::Connected(Tick now) {
    *this = PeerWatch();
    connectedAt_ = now;
    lastHeard_ = now;
}

void PeerWatch::Rejoined(Tick now) {
    connectedAt_ = now;
    lastHeard_ = now;
    lastPing_ = now;
    interrupted_ = true;
    resumeAt_.reset();
    // slow_ is kept, so the next Check still reports the turn to steady.
    roundTrip_ = RoundTrip();  // the new way may be another
}

bool PeerWatch::Interrupt() {
    resumeAt_.reset();
    return !std::exchange(interrupted_, true);
}

// With the peer last heard at 1000, a ping unanswered since 700 and a median of 80, this gives
// min(1000, 780) = 780, although bytes still arrive.
Tick PeerWatch::HeardBothWays() const {
    // A pong is due a round trip after its ping: a slow link is not a silent one.
    const std::optional<Tick> unanswered = roundTrip_.UnansweredSince();
    return unanswered ? std::min(lastHeard_, *unanswered + roundTrip_.Median().value_or(0))
                      : lastHeard_;
}

Tick PeerWatch::WatchedSince(bool inMatch) const {
    return inMatch ? HeardBothWays() : lastHeard_;
}

PeerWatch::Beat PeerWatch::Check(Tick now, const LinkTimings& timings, bool leaving, bool inMatch) {
    Beat beat;
    const Tick silent = now - WatchedSince(inMatch);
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
        // The countdown starts at the first check that finds the peer heard again, since Heard
        // only notes the time.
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
    const bool slow = SlowNow(now, timings);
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

bool PeerWatch::SlowNow(Tick now, const LinkTimings& timings) const {
    const std::optional<Tick> trip = roundTrip_.Median();
    return now - lastHeard_ >= timings.SlowSilence || (trip && *trip > timings.SlowRoundTrip);
}

Tick PeerWatch::NextCheckIn(Tick now, const LinkTimings& timings, bool leaving,
                            bool inMatch) const {
    const bool watchingMatch = inMatch && !leaving;
    const Tick since = WatchedSince(inMatch);
    // Compared with resumeAt_ below, this finds both mismatches: heard again with no countdown, or
    // silent with one still running.
    const bool heardAgain = now - since < timings.InterruptedSilence;
    // Slow or steady again, an interruption to end, a countdown to start, or to start over.
    if (SlowNow(now, timings) != slow_ || (interrupted_ && !watchingMatch) ||
        (interrupted_ && heardAgain == !resumeAt_)) {
        return 0;
    }
    Tick in = lastPing_ + timings.PingEvery - now;
    if (!slow_) {
        in = std::min(in, lastHeard_ + timings.SlowSilence - now);
    }
    if (!leaving) {
        const Tick lostAfter = inMatch ? timings.LongestInterruption : timings.LostSilence;
        in = std::min(in, since + lostAfter - now);
    }
    // Interrupted with no countdown, this deadline has already passed; counting it would give 0
    // and ask for beat after beat until the peer is heard or lost.
    if (watchingMatch && (!interrupted_ || resumeAt_)) {
        in = std::min(in, since + timings.InterruptedSilence - now);
    }
    if (interrupted_ && resumeAt_) {
        in = std::min(in, *resumeAt_ - now);
    }
    return std::max<Tick>(0, in);
}

}  // namespace zoruka
