#pragma once
// The sockets of a linked match: a host's listener or a guest's connection, each driving its
// link. Every byte a socket reads goes to the link at once (pings are answered there and then,
// even while a sound error box holds the game's frames), the link is pulsed every beat, and
// what it gives is written. Its notices reach the owner from the event loop, never from
// inside a socket's callback.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "link/guest_link.h"
#include "link/host_link.h"
#include "link/link_io.h"
#include "net/tcp_host.h"
#include "net/tcp_join.h"
#include "net/tcp_transport.h"

namespace zoruka {

// How often the links are pulsed: pings, liveness, held presses and dispatch after a box;
// as often as the master clock beats.
inline constexpr int LinkPulseMs = 50;

// The socket side that both links offer.
class SocketSideOfLink {
  public:
    virtual ~SocketSideOfLink() = default;
    virtual void Receive(std::span<const std::uint8_t> bytes) = 0;
    virtual void PeerClosed() = 0;
    virtual void Pulse() = 0;
    virtual void DispatchPending() = 0;
    virtual std::vector<OutgoingFrame> TakeOutgoing() = 0;
    // How long until the link wants DispatchPending between pulses, when it does.
    virtual std::optional<Tick> NextWakeIn() const = 0;
    virtual bool PeerToClose() const = 0;
    virtual std::vector<LinkNotice> TakeNotices() = 0;
};

// One transport at a time, driven against one link.
class LinkConnection : public QObject {
    Q_OBJECT

  public:
    using NoticeHandler = std::function<void(const LinkNotice&)>;

    LinkConnection(SocketSideOfLink& link, NoticeHandler onNotice, QObject* parent = nullptr);
    ~LinkConnection() override;

    // The transport is the link's peer until it ends.
    void Attach(TcpTransport* transport);
    bool HasPeer() const { return !transport_.isNull(); }
    // Writes what the link gives, closes the peer when the link says so, and passes its
    // notices on. Called after anything that may have moved the link.
    void Service();
    // Called after the link took bytes or a pulse, which may have changed the board.
    void SetMoved(std::function<void()> onMoved) { onMoved_ = std::move(onMoved); }
    // Bytes on the wire, each way, since this connection was made.
    std::int64_t BytesIn() const { return bytesIn_; }
    std::int64_t BytesOut() const { return bytesOut_; }

  private:
    void Ended(TcpTransport* transport);
    // Dispatches what waits and writes and repaints what that moved.
    void Run();

    SocketSideOfLink& link_;
    NoticeHandler onNotice_;
    std::function<void()> onMoved_;
    QPointer<TcpTransport> transport_;
    QTimer pulse_;
    QTimer wake_;  // for what the link wants at its own time, between pulses
    std::int64_t bytesIn_ = 0;
    std::int64_t bytesOut_ = 0;
    bool servicing_ = false;
};

// A host link on a listening port: the first connection it wants becomes its guest; any other
// is told the host is busy and closed.
class HostSockets : public QObject {
    Q_OBJECT

  public:
    HostSockets(HostLink& link, const TransportLimits& limits,
                LinkConnection::NoticeHandler onNotice, QObject* parent = nullptr);
    ~HostSockets() override;

    bool Listen(std::uint16_t port);
    QString ErrorText() const { return host_.ErrorText(); }
    std::uint16_t Port() const { return host_.Port(); }
    void StopListening() { host_.StopListening(); }
    // After the link was moved from outside (a press, a command): writes what it gives.
    void Service() { connection_.Service(); }
    LinkConnection& Connection() { return connection_; }

  private:
    void Arrived(TcpTransport* transport);

    class Side;
    std::unique_ptr<Side> side_;
    HostLink& link_;
    TcpHost host_;
    LinkConnection connection_;
};

// A guest link's one connection to its host.
class GuestSockets : public QObject {
    Q_OBJECT

  public:
    // onFailed: the connection could not be made; the link never heard of it.
    GuestSockets(GuestLink& link, const TransportLimits& limits,
                 LinkConnection::NoticeHandler onNotice, std::function<void(JoinFailure)> onFailed,
                 QObject* parent = nullptr);
    ~GuestSockets() override;

    void Join(const QString& address, std::uint16_t port, int timeoutMs);
    void Service() { connection_.Service(); }
    LinkConnection& Connection() { return connection_; }

  private:
    class Side;
    std::unique_ptr<Side> side_;
    GuestLink& link_;
    TcpJoin join_;
    LinkConnection connection_;
};

}  // namespace zoruka
