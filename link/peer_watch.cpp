#include "link/peer_watch.h"

#include <algorithm>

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
    const bool slow = SlowNow(now, timings);
    if (slow != slow_) {
        slow_ = slow;
        beat.SlowChanged = slow;
    }
    return beat;
}

bool PeerWatch::SlowNow(Tick now, const LinkTimings& timings) const {
    const std::optional<Tick> trip = roundTrip_.Median();
    return now - lastHeard_ >= timings.SlowSilence || (trip && *trip > timings.SlowRoundTrip);
}

Tick PeerWatch::NextCheckIn(Tick now, const LinkTimings& timings, bool leaving) const {
    if (SlowNow(now, timings) != slow_) {
        return 0;
    }
    Tick in = lastPing_ + timings.PingEvery - now;
    if (!slow_) {
        in = std::min(in, lastHeard_ + timings.SlowSilence - now);
    }
    if (!leaving) {
        in = std::min(in, lastHeard_ + timings.LostSilence - now);
    }
    return std::max<Tick>(0, in);
}

}  // namespace zoruka
