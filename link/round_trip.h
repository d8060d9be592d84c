#pragma once
// The round trip of the link, from pings and their pongs: the median of the last eight. A
// pong must answer one of the pings still awaited. What a pong answers tells too since when
// the peer has not heard this side: a stream keeps its order, so a pong answers every ping
// before its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/seams.h"

namespace zoruka {

class RoundTrip {
  public:
    static constexpr std::size_t Samples = 8;

    // What a pong answers: an awaited ping, whose round trip it measures; a ping older than
    // the awaited ones, whose pong comes only after a stall and measures nothing; or nothing
    // this side sent, or a ping already answered.
    enum class Answer : std::uint8_t { Measured, Late, Unknown };

    // A new ping's nonce, remembered with its send time.
    std::uint32_t PingSent(Tick now);
    Answer PongReceived(std::uint32_t nonce, Tick now);

    // The median of the last samples, the lower middle one of an even count; none before the
    // first pong.
    std::optional<Tick> Median() const;
    // When the oldest ping still unanswered was sent; none while every ping is answered.
    std::optional<Tick> UnansweredSince() const { return unansweredSince_; }

  private:
    // Every ping up to this one was heard; the oldest later one still awaited, if any, is
    // the oldest unanswered.
    void AnsweredUpTo(std::uint32_t nonce);

    struct Awaited {
        std::uint32_t Nonce = 0;
        Tick SentAt = 0;
        bool Waiting = false;
    };
    std::array<Awaited, Samples> awaited_{};
    std::array<Tick, Samples> samples_{};
    std::size_t sampleCount_ = 0;
    std::size_t nextSample_ = 0;
    std::uint32_t nextNonce_ = 1;
    std::optional<Tick> unansweredSince_;
};

}  // namespace zoruka
