/*
 * Matches pongs to pings through a ring of eight slots indexed by nonce, and keeps the measured
 * times in a second ring for the median. Both kinds of accepted pong, measured or late, also move
 * unansweredSince_ on, which PeerWatch reads to tell whether the peer still hears this side.
 */
#include "link/round_trip.h"

#include <algorithm>
#include <vector>

namespace zoruka {

std::uint32_t RoundTrip::PingSent(Tick now) {
    const std::uint32_t nonce = nextNonce_++;
    // The oldest awaited ping gives way: a pong that late has long made the link lost.
    Awaited& slot = awaited_[nonce % Samples];
    slot = {nonce, now, true};
    if (!unansweredSince_) {
        unansweredSince_ = now;
    }
    return nonce;
}

RoundTrip::Answer RoundTrip::PongReceived(std::uint32_t nonce, Tick now) {
    Awaited& slot = awaited_[nonce % Samples];
    if (!slot.Waiting || slot.Nonce != nonce) {
        // After 20 pings nextNonce_ is 21: nonce 12 is 9 back and counts as late, while 13 is 8
        // back and still has its slot, so a second pong for it is unknown. Nonce 0 is never sent
        // at the start, as counting begins at 1.
        const bool sentLongAgo = nonce != 0 && nonce < nextNonce_ && nextNonce_ - nonce > Samples;
        if (sentLongAgo) {
            AnsweredUpTo(nonce);
        }
        return sentLongAgo ? Answer::Late : Answer::Unknown;
    }
    slot.Waiting = false;
    AnsweredUpTo(nonce);
    samples_[nextSample_] = std::max<Tick>(0, now - slot.SentAt);
    nextSample_ = (nextSample_ + 1) % Samples;
    sampleCount_ = std::min(sampleCount_ + 1, Samples);
    return Answer::Measured;
}

void RoundTrip::AnsweredUpTo(std::uint32_t nonce) {
    const auto later = [nonce](const Awaited& ping) { return ping.Waiting && ping.Nonce > nonce; };
    // The later pings first, the oldest of them the least.
    auto* const oldest = std::min_element(awaited_.begin(), awaited_.end(),
                                          [&later](const Awaited& a, const Awaited& b) {
                                              return later(a) && (!later(b) || a.SentAt < b.SentAt);
                                          });
    // With no later ping waiting, min_element still returns some slot, so it is tested again.
    unansweredSince_ = later(*oldest) ? std::optional<Tick>(oldest->SentAt) : std::optional<Tick>();
}

std::optional<Tick> RoundTrip::Median() const {
    if (sampleCount_ == 0) {
        return std::nullopt;
    }
    std::vector<Tick> sorted(samples_.begin(),
                             samples_.begin() + static_cast<std::ptrdiff_t>(sampleCount_));
    std::sort(sorted.begin(), sorted.end());
    // Eight samples give index 3, four give index 1.
    return sorted[(sampleCount_ - 1) / 2];
}

}  // namespace zoruka
