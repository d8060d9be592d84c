#pragma once
// How a link keeps watch on its peer, the host's and the guest's alike: when the peer was
// last heard, the pings that measure the round trip, and whether silence or delay makes the
// link slow or lost. During a match, silence is first an interruption, which ends with a
// countdown once the peer is heard again. In a match, a peer is heard only while it also hears
// this side, as its pongs tell: a link that carries one way alone stands the match still on
// both boards, not only on the one that hears nothing.

#include <cstdint>
#include <optional>

#include "engine/seams.h"
#include "link/link_timings.h"
#include "link/round_trip.h"

namespace zoruka {

class PeerWatch {
  public:
    // What a beat of a joined link asks of it.
    struct Beat {
        bool Lost = false;                       // silent too long: nothing else is asked
        std::optional<std::uint32_t> PingNonce;  // a ping to send now
        std::optional<bool> SlowChanged;         // slow or steady again, when that changed
        bool Interrupted = false;                // the match should stand still from now
        bool Resume = false;                     // ... and go on from now
    };

    // A new connection, heard from now, with nothing measured yet.
    void Connected(Tick now);
    // A new connection of the same match after the last one was lost: heard from now, and the
    // match stands still until the countdown after it has run.
    void Rejoined(Tick now);
    // The connection was lost during a match: it stands still from now. False when it stood
    // still already.
    bool Interrupt();
    Tick LastHeard() const { return lastHeard_; }
    // Joined: the pings start from now.
    void Joined(Tick now) { lastPing_ = now; }
    void Heard(Tick now) { lastHeard_ = now; }
    // False when the pong answers no ping this side sent, or one already answered.
    bool PongReceived(std::uint32_t nonce, Tick now) {
        return roundTrip_.PongReceived(nonce, now) != RoundTrip::Answer::Unknown;
    }

    // At a beat of a joined link. After the peer's goodbye (`leaving`) its silence loses
    // nothing.
    // During a match (`inMatch`) silence interrupts it before it loses the link.
    Beat Check(Tick now, const LinkTimings& timings, bool leaving, bool inMatch);
    // How long until Check has something to do: a ping due, the silence that makes the link
    // slow, interrupts the match or loses the link, the end of the countdown after an
    // interruption, or 0 when the link is slow, steady or heard again already.
    Tick NextCheckIn(Tick now, const LinkTimings& timings, bool leaving, bool inMatch) const;
    bool Interrupted() const { return interrupted_; }
    // While interrupted and the peer is heard again: how long until play goes on.
    std::optional<Tick> ResumeIn(Tick now) const;

    Tick ConnectedAt() const { return connectedAt_; }
    std::optional<Tick> RoundTripTime() const { return roundTrip_.Median(); }
    bool Slow() const { return slow_; }

  private:
    bool SlowNow(Tick now, const LinkTimings& timings) const;
    // Since when the peer has been silent, or has not answered a ping that a round trip would
    // have answered, whichever is longer.
    Tick HeardBothWays() const;
    // What silence is counted from: in a match, both ways; otherwise the peer's own bytes.
    Tick WatchedSince(bool inMatch) const;

    RoundTrip roundTrip_;
    Tick connectedAt_ = 0;
    Tick lastHeard_ = 0;
    std::optional<Tick> resumeAt_;
    bool interrupted_ = false;
    Tick lastPing_ = 0;
    bool slow_ = false;
};

}  // namespace zoruka
