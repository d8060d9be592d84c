#pragma once
// The duel's pipe under a seal: each side's frames go through its own channel, so that the pipe
// carries only sealed records, as the internet does between two players. Shared by the tests
// and the benchmark of the seal's cost.

#include <array>
#include <cstdint>
#include <vector>

#include "seal/psk_channel.h"
#include "tests/link/duel.h"

namespace zoruka::testing {

class SealedPipe final : public DuelSeam {
  public:
    SealedPipe(const MatchSecret& hostKey, const MatchSecret& guestKey);

    std::vector<std::uint8_t> Outgoing(int side, std::vector<std::uint8_t> bytes) override;
    std::vector<std::uint8_t> Incoming(int side, std::vector<std::uint8_t> bytes) override;
    std::vector<std::uint8_t> Pending(int side) override;
    const PskChannel& Channel(int side) const { return channels_[side]; }
    // Frames a side wrote that its channel would not take.
    int Refused(int side) const { return refused_[side]; }

    std::array<std::vector<std::uint8_t>, 2> Wire;  // everything each side sent on the pipe

  private:
    std::array<PskChannel, 2> channels_;
    std::array<int, 2> refused_{};
};

}  // namespace zoruka::testing
