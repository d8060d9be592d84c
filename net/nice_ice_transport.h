#pragma once
// The ICE transport of the internet module, over libnice (net/ice_transport.h says what it
// does). The agent runs on GLib's default main context, which Qt's event loop runs on Debian;
// where it does not, the transport says so in how it ends instead of hanging.

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>

#include "net/ice_transport.h"
#include "net/tcp_transport.h"
#include "seal/psk_channel.h"

// libnice's agent, declared here so that GLib's headers (one of whose members Qt's `signals`
// macro would rename) are included only where the agent is used, before any of Qt's.
struct _NiceAgent;  // NOLINT(bugprone-reserved-identifier): libnice's own name

namespace zoruka {

class NiceIceTransport final : public IceTransport {
    Q_OBJECT

  public:
    // Starts gathering at once. The host's side controls the checks. Must be made on the thread
    // whose loop runs GLib's default main context (the main thread).
    NiceIceTransport(ChannelRole role, const IceOptions& options, QObject* parent = nullptr);
    ~NiceIceTransport() override;

    // Whether this thread's event loop runs GLib's default main context, as the agent needs.
    static bool LoopRunsGlib();

    IceOffer LocalOffer() const override;
    void SetRemote(const IceOffer& offer) override;
    void SetRouterMapping(const InvitationEndpoint& outside) override;

    // Held until a pair answers, then written in order.
    void SetSink(ByteSink sink) override;
    void Send(const QByteArray& frame, FrameKind kind) override;
    void Close() override;

    bool IsOpen() const override { return open_; }
    bool IsConnected() const override { return connected_; }
    IcePath Path() const override { return path_; }
    std::int64_t Backlog() const override { return unsent_.size(); }
    QString PeerText() const override { return peerText_; }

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
    std::optional<InvitationEndpoint> routerMapping_;
    bool open_ = true;
    bool gathered_ = false;
    bool connected_ = false;
};

}  // namespace zoruka
