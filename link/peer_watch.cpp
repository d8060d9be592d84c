#include "link/peer_watch.h"

namespace zoruka {

void PeerWatch::Connected(Tick now) {
    *this = PeerWatch();
    connectedAt_ = now;
    lastHeard_ = now;
}

PeerWatch::Beat PeerWatch::Check(Tick now, const LinkTimings& timings, bool leaving) {
    Beat beat;
    if (!leaving && now - lastHeard_ >= timings.LostSilence) {
        beat.Lost = true;
        return beat;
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

}  // namespace zoruka
