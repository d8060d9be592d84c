#pragma once
// The driver of a linked match: a host's listener or a guest's connection, each driving its
// link over one transport at a time. Every byte the transport reads goes to the link at once
// (pings are answered there and then, even while a sound error box holds the game's frames),
// the link is beaten every 50 ms while it wants beats, and what it says waits is written as
// soon as it says so. Its notices reach the owner from the event loop, never from inside a
// transport's callback.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "link/guest_link.h"
#include "link/host_link.h"
#include "link/link_io.h"
#include "link/peer_link.h"
#include "net/byte_transport.h"
#include "net/internet_services.h"
#include "net/tcp_host.h"
#include "net/tcp_join.h"

namespace zoruka {

// How often a guest that lost its connection in a match calls its host again.
inline constexpr int RedialEveryMs = 1000;

// What seals a match's connections: the internet services and the match's key.
struct SealOfMatch {
    const InternetServices* Internet = nullptr;
    MatchSecret Secret;
};

// One transport at a time, driven against one link.
class LinkConnection : public QObject, private LinkDriver {
    Q_OBJECT

  public:
    using NoticeHandler = std::function<void(const LinkNotice&)>;

    LinkConnection(PeerLink& link, NoticeHandler onNotice, QObject* parent = nullptr);
    ~LinkConnection() override;

    // The transport is the link's peer until it ends; the link is told it is connected.
    void Attach(ByteTransport* transport);
    // As Attach, for a transport whose bytes its owner hands to Deliver; a peer attached
    // before is closed.
    void Adopt(ByteTransport* transport);
    // Bytes of the transport for the link; false once the link takes no more from it.
    bool Deliver(const ByteTransport* from, std::span<const std::uint8_t> bytes);
    bool HasPeer() const { return !transport_.isNull(); }
    const ByteTransport* Peer() const { return transport_.data(); }
    // Called from the event loop after what the player's status shows of the link changed.
    void SetStatusWatcher(std::function<void()> changed) { statusChanged_ = std::move(changed); }
    // Whether a beat of the link is due: never while there is nothing for it to do.
    bool BeatAwaited() const { return beat_.isActive(); }
    // Bytes on the wire, each way, since this connection was made.
    std::int64_t BytesIn() const { return bytesIn_; }
    std::int64_t BytesOut() const { return bytesOut_; }

  private:
    // LinkDriver: writes what the link gives, closes the peer when the link says so, and
    // passes its notices on.
    void OutputWaiting() override { WriteOutput(); }
    void BeatIn(std::optional<Tick> in) override;
    void WriteOutput();
    void Ended(ByteTransport* transport);

    PeerLink& link_;
    NoticeHandler onNotice_;
    std::function<void()> statusChanged_;
    QPointer<ByteTransport> transport_;
    QTimer beat_;
    // The notices and a new status wait for the event loop's next round, as does the end
    // of a transport that ended while the link's output was written.
    std::vector<LinkNotice> notices_;
    bool statusToTell_ = false;
    QTimer tellNotices_;
    QTimer tellPeerClosed_;
    std::int64_t bytesIn_ = 0;
    std::int64_t bytesOut_ = 0;
    bool writing_ = false;
    bool writeAgain_ = false;
};

// A host link on a listening port: each connection stands at the link's door until its hello
// lets it in as the guest or sends it away; while a guest plays, a caller is told the host is
// busy and closed.
class HostSockets : public QObject {
    Q_OBJECT

  public:
    HostSockets(HostLink& link, const TransportLimits& limits,
                LinkConnection::NoticeHandler onNotice, QObject* parent = nullptr);
    ~HostSockets() override;

    bool Listen(std::uint16_t port);
    // From now on a guest must prove the match's key through the seal the internet services
    // make, and what it sends is read only once it has; a caller when no guest is wanted is
    // closed without a word. The services outlive the sockets.
    void SealWith(const InternetServices& internet, const MatchSecret& secret) {
        seal_ = SealOfMatch{&internet, secret};
    }
    QString ErrorText() const { return host_.ErrorText(); }
    std::uint16_t Port() const { return host_.Port(); }
    void StopListening() { host_.StopListening(); }
    LinkConnection& Connection() { return connection_; }

  signals:
    // The seal ended a guest's connection: a wrong key, a changed byte, or no seal at all.
    void SealBroken(zoruka::TransportEnd why);

  private:
    void Arrived(ByteTransport* transport);
    bool CallerSaid(CallerId caller, ByteTransport* transport, std::span<const std::uint8_t> bytes);
    // Writes what the door gives and closes whom it sends away; its beat runs while anyone
    // stands at it.
    void ServiceDoor();

    HostLink& link_;
    TcpHost host_;
    LinkConnection connection_;
    std::map<CallerId, QPointer<ByteTransport>> callers_;
    QTimer doorBeat_;
    std::optional<SealOfMatch> seal_;
};

// A guest link's one connection to its host at a time: once the link has lost one in a match,
// it calls the same host again every second until the link is back or gives the match up.
class GuestSockets : public QObject {
    Q_OBJECT

  public:
    // onFailed: the connection could not be made; the link never heard of it.
    GuestSockets(GuestLink& link, const TransportLimits& limits,
                 LinkConnection::NoticeHandler onNotice, std::function<void(JoinFailure)> onFailed,
                 QObject* parent = nullptr);
    ~GuestSockets() override;

    void Join(const QString& address, std::uint16_t port, int timeoutMs);
    // The connection Join makes is sealed with the match's key, by the internet services, which
    // outlive the sockets.
    void SealWith(const InternetServices& internet, const MatchSecret& secret) {
        seal_ = SealOfMatch{&internet, secret};
    }
    LinkConnection& Connection() { return connection_; }

  signals:
    // A call reached the host: sealed, the handshake follows.
    void Reached();
    // The handshake proved that the host holds the match's key.
    void SealOpened();
    // The first call failed, as onFailed is told, with the system's words.
    void JoinFailed(zoruka::JoinFailure why, const QString& detail);
    // The seal ended the connection: a wrong key, a changed byte, or a host that does not seal.
    void SealBroken(zoruka::TransportEnd why);

  private:
    void Redial();

    GuestLink& link_;
    TcpJoin join_;
    QTimer redial_;
    QString address_;
    std::uint16_t port_ = 0;
    LinkConnection connection_;
    std::optional<SealOfMatch> seal_;
};

}  // namespace zoruka
