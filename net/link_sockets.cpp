#include "net/link_sockets.h"

#include <algorithm>

namespace zoruka {
namespace {

// The same socket side on either link.
template <typename Link>
class SideOf : public SocketSideOfLink {
  public:
    explicit SideOf(Link& link) : link_(link) {}
    void Receive(std::span<const std::uint8_t> bytes) override { link_.Receive(bytes); }
    void PeerClosed() override { link_.PeerClosed(); }
    void Pulse() override { link_.Pulse(); }
    void DispatchPending() override { link_.DispatchPending(); }
    std::vector<OutgoingFrame> TakeOutgoing() override { return link_.TakeOutgoing(); }
    std::optional<Tick> NextWakeIn() const override {
        if constexpr (requires(const Link& link) { link.NextWakeIn(); }) {
            return link_.NextWakeIn();
        } else {
            return std::nullopt;
        }
    }
    bool PeerToClose() const override { return link_.PeerToClose(); }
    std::vector<LinkNotice> TakeNotices() override { return link_.TakeNotices(); }

  private:
    Link& link_;
};

QByteArray Bytes(const std::vector<std::uint8_t>& frame) {
    return {reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())};
}

}  // namespace

LinkConnection::LinkConnection(SocketSideOfLink& link, NoticeHandler onNotice, QObject* parent)
    : QObject(parent), link_(link), onNotice_(std::move(onNotice)) {
    pulse_.setTimerType(Qt::PreciseTimer);
    pulse_.setInterval(LinkPulseMs);
    connect(&pulse_, &QTimer::timeout, this, [this] {
        link_.Pulse();
        Run();
    });
    pulse_.start();
    wake_.setTimerType(Qt::PreciseTimer);
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, &LinkConnection::Run);
}

void LinkConnection::Run() {
    link_.DispatchPending();
    Service();
    if (onMoved_) {
        onMoved_();
    }
}

LinkConnection::~LinkConnection() {
    if (!transport_.isNull()) {
        transport_->disconnect(this);
    }
}

void LinkConnection::Attach(TcpTransport* transport) {
    transport_ = transport;
    connect(transport, &TcpTransport::Ended, this, [this, transport] { Ended(transport); });
    transport->SetSink(
        [this, alive = QPointer<TcpTransport>(transport)](std::span<const std::uint8_t> bytes) {
            bytesIn_ += static_cast<std::int64_t>(bytes.size());
            link_.Receive(bytes);
            Service();
            if (onMoved_) {
                onMoved_();
            }
            // A link that has closed its peer takes nothing more; the transport writes the
            // parting frames and closes.
            return !alive.isNull() && transport_ == alive && alive->IsOpen();
        });
    Service();
}

void LinkConnection::Service() {
    // A box opened while frames are dispatched runs the event loop, which may pulse again.
    if (servicing_) {
        return;
    }
    servicing_ = true;
    for (const OutgoingFrame& frame : link_.TakeOutgoing()) {
        if (!transport_.isNull()) {
            bytesOut_ += static_cast<std::int64_t>(frame.Bytes.size());
            transport_->Send(Bytes(frame.Bytes),
                             frame.IsPicture ? FrameKind::Picture : FrameKind::Other);
        }
    }
    if (!transport_.isNull() && link_.PeerToClose()) {
        QPointer<TcpTransport> closing = std::exchange(transport_, nullptr);
        closing->disconnect(this);
        closing->Close();
    }
    if (const std::optional<Tick> wakeIn = link_.NextWakeIn()) {
        wake_.start(static_cast<int>(std::min<Tick>(*wakeIn, LinkPulseMs)));
    } else {
        wake_.stop();
    }
    for (const LinkNotice& notice : link_.TakeNotices()) {
        // Told from the event loop: a notice may open a box.
        QMetaObject::invokeMethod(
            this, [this, notice] { onNotice_(notice); }, Qt::QueuedConnection);
    }
    servicing_ = false;
}

void LinkConnection::Ended(TcpTransport* transport) {
    if (transport_ != transport) {
        return;
    }
    transport_ = nullptr;
    link_.PeerClosed();
    Service();
}

class HostSockets::Side : public SideOf<HostLink> {
    using SideOf::SideOf;
};

HostSockets::HostSockets(HostLink& link, const TransportLimits& limits,
                         LinkConnection::NoticeHandler onNotice, QObject* parent)
    : QObject(parent),
      side_(std::make_unique<Side>(link)),
      link_(link),
      host_(limits),
      connection_(*side_, std::move(onNotice)) {
    // The guest, and one caller to be told it is busy; beyond those the listener itself
    // turns callers away.
    host_.SetHeldLimit(2);
    host_.SetBusyAnswer(Bytes(link.BusyRefusal()));
    connect(&host_, &TcpHost::Arrived, this, &HostSockets::Arrived);
}

HostSockets::~HostSockets() = default;

bool HostSockets::Listen(std::uint16_t port) {
    return host_.Listen(port);
}

void HostSockets::Arrived(TcpTransport* transport) {
    if (!connection_.HasPeer() && link_.WantsPeer()) {
        link_.PeerConnected();
        connection_.Attach(transport);
        return;
    }
    transport->Send(Bytes(link_.BusyRefusal()), FrameKind::Other);
    transport->Close();
}

class GuestSockets::Side : public SideOf<GuestLink> {
    using SideOf::SideOf;
};

GuestSockets::GuestSockets(GuestLink& link, const TransportLimits& limits,
                           LinkConnection::NoticeHandler onNotice,
                           std::function<void(JoinFailure)> onFailed, QObject* parent)
    : QObject(parent),
      side_(std::make_unique<Side>(link)),
      link_(link),
      join_(limits),
      connection_(*side_, std::move(onNotice)) {
    connect(&join_, &TcpJoin::Connected, this, [this](TcpTransport* transport) {
        connect(transport, &TcpTransport::Ended, transport, &QObject::deleteLater);
        link_.Connected();
        connection_.Attach(transport);
    });
    connect(&join_, &TcpJoin::Failed, this,
            [onFailed = std::move(onFailed)](JoinFailure why, const QString&) { onFailed(why); });
}

GuestSockets::~GuestSockets() = default;

void GuestSockets::Join(const QString& address, std::uint16_t port, int timeoutMs) {
    join_.Connect(address, port, timeoutMs);
}

}  // namespace zoruka
