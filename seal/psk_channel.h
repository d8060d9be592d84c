#pragma once
// One end of a sealed byte stream: TLS 1.3 keyed by the match's secret as an external
// pre-shared key, run on memory buffers so that it rides any stream of bytes. Bytes from the
// peer go in through Feed, what the peer wrote comes out of TakePlain; what this side writes
// goes in through Write and the sealed bytes for the wire come out of TakeWire.
//
// The key is proved by the handshake itself and the session keys come from a fresh
// Diffie-Hellman exchange, so a secret read later opens no recorded match. There are no
// session tickets and no early data: every connection starts from the invitation's secret.
// Nothing a peer sends is handed on before the handshake is over, and a record that was changed,
// cut, repeated or moved fails the channel for good.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "seal/match_secret.h"

// OpenSSL's handle, declared here so that no OpenSSL header reaches the channel's users.
struct ssl_st;

namespace zoruka {

// The guest starts the handshake; the host answers.
enum class ChannelRole { Guest, Host };

enum class ChannelState { Handshaking, Open, Failed };

enum class ChannelFailure {
    None,
    WrongKey,  // the two sides hold different secrets, or the guest's hello was altered
    Tampered,  // a sealed record did not open: changed, cut, repeated or out of order
    Protocol,  // what arrived is not this sealed protocol, or more than the limits allow
};

struct ChannelLimits {
    // Opened bytes not yet taken, and plain bytes written before the handshake ended.
    std::size_t HeldPlainBytes = std::size_t{64} * 1024;
    // Sealed bytes not yet taken for the wire.
    std::size_t HeldWireBytes = std::size_t{256} * 1024;
};

class PskChannel {
  public:
    PskChannel(ChannelRole role, const MatchSecret& secret, const ChannelLimits& limits = {});
    ~PskChannel();
    PskChannel(const PskChannel&) = delete;
    PskChannel& operator=(const PskChannel&) = delete;

    // Bytes from the peer, in order, in pieces of any size. Ignored once the channel failed.
    void Feed(std::span<const std::uint8_t> wire);
    // Bytes for the peer, sealed as one record once the channel is open and held until then.
    // False, and nothing taken, when the channel failed or the bytes would pass a limit.
    bool Write(std::span<const std::uint8_t> plain);
    // What is to be sent to the peer: the handshake, sealed records, or the alert that tells the
    // peer why this side failed.
    std::vector<std::uint8_t> TakeWire();
    // What the peer wrote, opened and checked.
    std::vector<std::uint8_t> TakePlain();

    ChannelState State() const { return state_; }
    ChannelFailure Failure() const { return failure_; }

  private:
    void Drive();
    void OpenHeldPlain();
    void Fail(ChannelFailure why);
    ChannelFailure FailureOfLastError() const;
    std::size_t WireHeld() const;

    friend struct PskChannelKeys;
    MatchSecret secret_;
    ChannelLimits limits_;
    ssl_st* ssl_ = nullptr;
    ChannelState state_ = ChannelState::Handshaking;
    ChannelFailure failure_ = ChannelFailure::None;
    std::vector<std::uint8_t> plainIn_;
    std::vector<std::uint8_t> heldPlainOut_;
};

}  // namespace zoruka
