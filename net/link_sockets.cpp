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
    Adopt(transport);
    transport->SetSink(
        [this, alive = QPointer<TcpTransport>(transport)](std::span<const std::uint8_t> bytes) {
            return Deliver(alive.data(), bytes);
        });
}

void LinkConnection::Adopt(TcpTransport* transport) {
    if (!transport_.isNull()) {
        QPointer<TcpTransport> before = std::exchange(transport_, nullptr);
        before->disconnect(this);
        before->Close();
    }
    transport_ = transport;
    connect(transport, &TcpTransport::Ended, this, [this, transport] { Ended(transport); });
    Service();
}

bool LinkConnection::Deliver(const TcpTransport* from, std::span<const std::uint8_t> bytes) {
    if (from == nullptr || transport_ != from) {
        return false;
    }
    const QPointer<const TcpTransport> alive(from);
    bytesIn_ += static_cast<std::int64_t>(bytes.size());
    link_.Receive(bytes);
    Service();
    if (onMoved_) {
        onMoved_();
    }
    // A link that has closed its peer takes nothing more; the transport writes the parting
    // frames and closes.
    return !alive.isNull() && transport_ == alive && alive->IsOpen();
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
    // The guest, the callers at the door, and one to be told it is busy; the door sends the
    // longest waiting away before the listener itself has to turn anyone away.
    host_.SetHeldLimit(static_cast<int>(HostDoor::MostCallers) + 2);
    host_.SetBusyAnswer(Bytes(link.BusyRefusal()));
    connect(&host_, &TcpHost::Arrived, this, &HostSockets::Arrived);
    doorBeat_.setTimerType(Qt::PreciseTimer);
    doorBeat_.setInterval(LinkPulseMs);
    connect(&doorBeat_, &QTimer::timeout, this, [this] {
        link_.Door().Pulse();
        ServiceDoor();
    });
}

HostSockets::~HostSockets() {
    for (const auto& [caller, transport] : callers_) {
        if (!transport.isNull()) {
            transport->disconnect(this);
        }
    }
}

bool HostSockets::Listen(std::uint16_t port) {
    return host_.Listen(port);
}

void HostSockets::Arrived(TcpTransport* transport) {
    if (!link_.WantsPeer()) {
        transport->Send(Bytes(link_.BusyRefusal()), FrameKind::Other);
        transport->Close();
        return;
    }
    const CallerId caller = link_.Door().Arrived();
    callers_[caller] = transport;
    connect(transport, &TcpTransport::Ended, this, [this, caller, transport] {
        const auto found = callers_.find(caller);
        if (found != callers_.end() && found->second == transport) {
            callers_.erase(found);
            link_.Door().Closed(caller);
        }
    });
    transport->SetSink([this, caller, alive = QPointer<TcpTransport>(transport)](
                           std::span<const std::uint8_t> bytes) {
        return !alive.isNull() && CallerSaid(caller, alive.data(), bytes);
    });
    ServiceDoor();
}

bool HostSockets::CallerSaid(CallerId caller, TcpTransport* transport,
                             std::span<const std::uint8_t> bytes) {
    if (connection_.Peer() == transport) {
        return connection_.Deliver(transport, bytes);  // the guest it became
    }
    const HostDoor::Reading reading = link_.Door().Receive(caller, bytes);
    if (reading.WentIn) {
        callers_.erase(caller);
        connection_.Adopt(transport);
        ServiceDoor();
        return connection_.Deliver(transport, bytes.subspan(reading.Read));
    }
    ServiceDoor();
    return callers_.contains(caller) && transport->IsOpen();
}

void HostSockets::ServiceDoor() {
    HostDoor& door = link_.Door();
    for (const HostDoor::Frame& frame : door.TakeOutgoing()) {
        const auto found = callers_.find(frame.To);
        if (found != callers_.end() && !found->second.isNull()) {
            found->second->Send(Bytes(frame.Bytes), FrameKind::Other);
        }
    }
    for (const CallerId caller : door.TakeToClose()) {
        const auto found = callers_.find(caller);
        if (found == callers_.end()) {
            continue;
        }
        const QPointer<TcpTransport> closing = found->second;
        callers_.erase(found);
        if (!closing.isNull()) {
            closing->Close();
        }
    }
    if (door.Callers() == 0) {
        doorBeat_.stop();
    } else if (!doorBeat_.isActive()) {
        doorBeat_.start();
    }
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
