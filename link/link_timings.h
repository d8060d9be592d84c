#pragma once
// Every time a link keeps, in milliseconds of the link's own clock, in one record so that
// tests can shrink them.

#include <cstddef>

#include "engine/seams.h"

namespace zoruka {

struct LinkTimings {
    Tick PingEvery = 500;
    Tick SlowSilence = 1500;     // silence this long shows the link as slow ...
    Tick SlowRoundTrip = 300;    // ... as does a median round trip above this
    Tick LostSilence = 3000;     // silence this long loses the link
    Tick HelloWithin = 5000;     // a guest says hello, and a host answers, within this
    Tick WrongCodeDelay = 1000;  // a wrong code is refused only after this, against guessing
    Tick StaleWithin = 1000;  // a press on a picture replaced longer ago is never forgiven as stale
    Tick StampEvery = 100;    // a guest's stamps are sent and taken at most this often
    // More frames than these within FloodWindow is a flood, which closes the link: more than
    // a player makes, and more than a host sends (its pictures of every tick, their effects and
    // a burst after a stall together).
    Tick FloodWindow = 1000;
    std::size_t MostGuestFrames = 50;
    std::size_t MostHostFrames = 400;
    // During a match, silence this long is an interruption: the match stands still on both
    // machines. Once the peer is heard again, play goes on after a countdown; a match whose
    // peer stays silent for the longest interruption is lost as a broken link is.
    Tick InterruptedSilence = 1000;
    Tick ResumeCountdown = 3000;
    Tick LongestInterruption = 30000;
    // A caller at the host's door starts its hello within this, and has said it all within
    // HelloWithin.
    Tick FirstBytesWithin = 2000;
};

}  // namespace zoruka
