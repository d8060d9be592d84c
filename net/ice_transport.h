#pragma once
// One connection of a match over UDP through whatever NATs stand between the two machines: an
// ICE agent (libnice) gathers this side's addresses, tries them in pairs against the peer's, and
// carries the bytes on its reliable stream once a pair answers, through a relay (TURN) when no
// pair goes directly. The agent runs on GLib's default main context, which Qt's event loop runs
// on Debian; where it does not, the transport says so in how it ends instead of hanging.
//
// The two sides swap what ICE needs by hand (the invitation, then the reply): each side's
// credentials and candidates, read once gathering is done and given to the other side.

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <vector>

#include "net/byte_transport.h"
#include "net/tcp_transport.h"
#include "seal/invitation.h"
#include "seal/psk_channel.h"

// libnice's agent, declared here so that GLib's headers (one of whose members Qt's `signals`
// macro would rename) are included only where the agent is used, before any of Qt's.
struct _NiceAgent;  // NOLINT(bugprone-reserved-identifier): libnice's own name

namespace zoruka {

// The servers that help two sides find a way through: blank unless the player names some. The
// caller resolves their names; an unset address means no such server.
struct IceServers {
    QHostAddress Stun;
    std::uint16_t StunPort = 3478;
    QHostAddress Turn;
    std::uint16_t TurnPort = 3478;
    QString TurnUser;
    QString TurnPassword;
};

struct IceOptions {
    IceServers Servers;
    // The addresses to gather host candidates on; empty for every interface but loopback.
    std::vector<QHostAddress> LocalAddresses;
    TransportLimits Limits;
};

// How the pair in use reaches the peer.
enum class IcePath { None, Direct, Relayed };

class IceTransport final : public ByteTransport {
    Q_OBJECT

  public:
    // Starts gathering at once. The host's side controls the checks. Must be made on the thread
    // whose loop runs GLib's default main context (the main thread).
    IceTransport(ChannelRole role, const IceOptions& options, QObject* parent = nullptr);
    ~IceTransport() override;

    // Whether this thread's event loop runs GLib's default main context, as the agent needs.
    static bool LoopRunsGlib();

    // Once Gathered was signalled: what the peer needs to reach this side, as an invitation or
    // a reply carries it: the UDP candidates at distinct endpoints, the likeliest first, at
    // most MostIceCandidates of them (none when gathering found no address).
    IceOffer LocalOffer() const;
    // What the peer sent; the checks start with it.
    void SetRemote(const IceOffer& offer);

    // Held until a pair answers, then written in order.
    void SetSink(ByteSink sink) override;
    void Send(const QByteArray& frame, FrameKind kind) override;
    void Close() override;

    bool IsOpen() const override { return open_; }
    bool IsConnected() const { return connected_; }
    IcePath Path() const { return path_; }
    std::int64_t Backlog() const override { return unsent_.size(); }
    QString PeerText() const override { return peerText_; }

  signals:
    // Once, when this side's candidates are all known.
    void Gathered();
    // Once, when a pair answered: bytes flow from now on.
    void Connected();

  private:
    // libnice's callbacks, on the loop's thread.
    friend struct IceCallbacks;
    void OnGatheringDone();
    void OnStateChanged(unsigned state);
    void OnPairSelected();
    void OnReceived(const char* bytes, unsigned length);
    void WriteOut();
    void Finish(TransportEnd why);
    // Hands the agent to its close; a lingering one first sends what is unsent.
    void ReleaseAgent(bool linger);

    _NiceAgent* agent_ = nullptr;
    unsigned streamId_ = 0;
    TransportLimits limits_;
    ByteSink sink_;
    QByteArray unsunk_;  // arrived before there was a sink
    QByteArray unsent_;  // not yet taken by the agent's stream
    QTimer undrained_;
    // Ends the transport on the loop's next round when it cannot start.
    QTimer soon_;
    QTimer announceGathered_;
    IcePath path_ = IcePath::None;
    QString peerText_;
    bool open_ = true;
    bool gathered_ = false;
    bool connected_ = false;
};

}  // namespace zoruka
