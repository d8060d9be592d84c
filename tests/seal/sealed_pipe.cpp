/*
 * Frames enter a side's channel in Outgoing, and Pending alone drains the sealed bytes, so Wire
 * logs all that leaves.
 */
#include "tests/seal/sealed_pipe.h"

namespace zoruka::testing {

SealedPipe::SealedPipe(const MatchSecret& hostKey, const MatchSecret& guestKey)
    : channels_{PskChannel(ChannelRole::Host, hostKey), PskChannel(ChannelRole::Guest, guestKey)} {}

std::vector<std::uint8_t> SealedPipe::Outgoing(int side, std::vector<std::uint8_t> bytes) {
    if (!channels_[side].Write(bytes)) {
        ++refused_[side];
    }
    // A refused frame still lets earlier records or handshake bytes go out.
    return Pending(side);
}

std::vector<std::uint8_t> SealedPipe::Incoming(int side, std::vector<std::uint8_t> bytes) {
    channels_[side].Feed(bytes);
    // Any handshake answer Feed produced stays in the channel until Pending or Outgoing runs.
    return channels_[side].TakePlain();
}

std::vector<std::uint8_t> SealedPipe::Pending(int side) {
    std::vector<std::uint8_t> wire = channels_[side].TakeWire();
    Wire[side].insert(Wire[side].end(), wire.begin(), wire.end());
    return wire;
}

}  // namespace zoruka::testing
