#include "net/link_sockets.h"

#include <algorithm>
#include <limits>

namespace zoruka {
namespace {

// How often the door is beaten while anyone stands at it: its deadlines are of seconds.
constexpr int DoorBeatMs = 50;

QByteArray Bytes(const std::vector<std::uint8_t>& frame) {
    return {reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())};
}

}  // namespace

LinkConnection::LinkConnection(PeerLink& link, NoticeHandler onNotice, QObject* parent)
    : QObject(parent), link_(link), onNotice_(std::move(onNotice)) {
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setSingleShot(true);
    connect(&beat_, &QTimer::timeout, this, [this] { link_.Beat(); });
    for (QTimer* soon : {&tellNotices_, &tellPeerClosed_}) {
        soon->setSingleShot(true);
        soon->setInterval(0);
    }
    connect(&tellNotices_, &QTimer::timeout, this, [this] {
        for (const LinkNotice& notice : std::exchange(notices_, {})) {
            onNotice_(notice);
        }
        if (std::exchange(statusToTell_, false) && statusChanged_) {
            statusChanged_();
        }
    });
    connect(&tellPeerClosed_, &QTimer::timeout, this, [this] { link_.PeerClosed(); });
    link_.SetDriver(this);
}

// The link outlives its connection.
LinkConnection::~LinkConnection() {
    // The last words the link had (a goodbye) go out before the transport is let go.
    WriteOutput();
    link_.SetDriver(nullptr);
    if (!transport_.isNull()) {
        transport_->disconnect(this);
    }
}

void LinkConnection::Attach(ByteTransport* transport) {
    Adopt(transport);
    transport->SetSink(
        [this, alive = QPointer<ByteTransport>(transport)](std::span<const std::uint8_t> bytes) {
            return Deliver(alive.data(), bytes);
        });
}

void LinkConnection::Adopt(ByteTransport* transport) {
    if (!transport_.isNull()) {
        QPointer<ByteTransport> before = std::exchange(transport_, nullptr);
        before->disconnect(this);
        before->Close();
    }
    transport_ = transport;
    connect(transport, &ByteTransport::Ended, this, [this, transport] { Ended(transport); });
    // Connected before the first byte reaches it, and what it says at once goes out.
    link_.Connected();
    WriteOutput();
}

bool LinkConnection::Deliver(const ByteTransport* from, std::span<const std::uint8_t> bytes) {
    if (from == nullptr || transport_ != from) {
        return false;
    }
    const QPointer<const ByteTransport> alive(from);
    bytesIn_ += static_cast<std::int64_t>(bytes.size());
    link_.Receive(bytes);
    // A link that has closed its peer takes nothing more; the transport writes the parting
    // frames and closes.
    return !alive.isNull() && transport_ == alive && alive->IsOpen();
}

void LinkConnection::WriteOutput() {
    // Writing may end the transport, and a box opened while frames are dispatched runs the
    // event loop: what the link says meanwhile is written once this round is done.
    if (writing_) {
        writeAgain_ = true;
        return;
    }
    writing_ = true;
    do {
        writeAgain_ = false;
        bool sent = false;
        for (const OutgoingFrame& frame : link_.TakeOutgoing()) {
            if (!transport_.isNull()) {
                bytesOut_ += static_cast<std::int64_t>(frame.Bytes.size());
                transport_->Send(Bytes(frame.Bytes),
                                 frame.IsPicture ? FrameKind::Picture : FrameKind::Other);
                sent = true;
            }
        }
        // Out within this round of the event loop: a tick's picture needs no round of its own
        // to be written.
        if (sent && !transport_.isNull()) {
            transport_->Flush();
        }
        if (!transport_.isNull() && link_.PeerToClose()) {
            QPointer<ByteTransport> closing = std::exchange(transport_, nullptr);
            closing->disconnect(this);
            closing->Close();
        }
        // Told from the event loop: a notice may open a box.
        for (const LinkNotice& notice : link_.TakeNotices()) {
            notices_.push_back(notice);
            tellNotices_.start();
        }
        if (link_.TakeStatusChange()) {
            statusToTell_ = true;
            tellNotices_.start();
        }
    } while (writeAgain_);
    writing_ = false;
}

void LinkConnection::BeatIn(std::optional<Tick> in) {
    if (in) {
        beat_.start(static_cast<int>(std::min<Tick>(*in, std::numeric_limits<int>::max())));
    } else {
        beat_.stop();
    }
}

void LinkConnection::Ended(ByteTransport* transport) {
    if (transport_ != transport) {
        return;
    }
    transport_ = nullptr;
    if (writing_) {
        // Ended by a write of the link's own output: the link hears of it once that is done.
        tellPeerClosed_.start();
        return;
    }
    link_.PeerClosed();
}

HostSockets::HostSockets(HostLink& link, const TransportLimits& limits,
                         LinkConnection::NoticeHandler onNotice, QObject* parent)
    : QObject(parent), link_(link), host_(limits), connection_(link, std::move(onNotice)) {
    // The guest, the callers at the door, and one to be told it is busy; the door sends the
    // longest waiting away before the listener itself has to turn anyone away.
    host_.SetHeldLimit(static_cast<int>(HostDoor::MostCallers) + 2);
    host_.SetBusyAnswer(Bytes(link.BusyRefusal()));
    connect(&host_, &TcpHost::Arrived, this, &HostSockets::Arrived);
    doorBeat_.setTimerType(Qt::PreciseTimer);
    doorBeat_.setInterval(DoorBeatMs);
    connect(&doorBeat_, &QTimer::timeout, this, [this] {
        link_.Door().Beat();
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

namespace {

// A sealed transport over the one that arrived, whose seal's own ends are told.
ByteTransport* SealedOver(ByteTransport* transport, ChannelRole role, const SealOfMatch& seal,
                          QObject* owner, const std::function<void(TransportEnd)>& onBroken) {
    ByteTransport* sealed = seal.Internet->SealOver(transport, role, seal.Secret, owner);
    QObject::connect(sealed, &ByteTransport::Ended, owner, [onBroken](TransportEnd why) {
        if (why == TransportEnd::WrongKey || why == TransportEnd::Tampered ||
            why == TransportEnd::NotSealed) {
            onBroken(why);
        }
    });
    QObject::connect(sealed, &ByteTransport::Ended, sealed, &QObject::deleteLater);
    return sealed;
}

}  // namespace

void HostSockets::Arrived(ByteTransport* transport) {
    if (!link_.WantsPeer()) {
        // A sealed hosting tells a caller without the key nothing, not even that it is busy.
        if (!seal_) {
            transport->Send(Bytes(link_.BusyRefusal()), FrameKind::Other);
        }
        transport->Close();
        return;
    }
    if (seal_) {
        // Each caller proves the key before the door hears a byte of it.
        transport = SealedOver(transport, ChannelRole::Host, *seal_, this,
                               [this](TransportEnd why) { emit SealBroken(why); });
    }
    const CallerId caller = link_.Door().Arrived();
    callers_[caller] = transport;
    connect(transport, &ByteTransport::Ended, this, [this, caller, transport] {
        const auto found = callers_.find(caller);
        if (found != callers_.end() && found->second == transport) {
            callers_.erase(found);
            link_.Door().Closed(caller);
        }
    });
    transport->SetSink([this, caller, alive = QPointer<ByteTransport>(transport)](
                           std::span<const std::uint8_t> bytes) {
        return !alive.isNull() && CallerSaid(caller, alive.data(), bytes);
    });
    ServiceDoor();
}

bool HostSockets::CallerSaid(CallerId caller, ByteTransport* transport,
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
        const QPointer<ByteTransport> closing = found->second;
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

GuestSockets::GuestSockets(GuestLink& link, const TransportLimits& limits,
                           LinkConnection::NoticeHandler onNotice,
                           std::function<void(JoinFailure)> onFailed, QObject* parent)
    : QObject(parent), link_(link), join_(limits), connection_(link, std::move(onNotice)) {
    connect(&join_, &TcpJoin::Connected, this, [this](TcpTransport* transport) {
        connect(transport, &ByteTransport::Ended, transport, &QObject::deleteLater);
        // A call again that stands once the link has heard its old connection again, or has
        // given the match up, is not needed.
        if (link_.State() != GuestState::Connecting && !link_.WantsRedial()) {
            transport->Close();
            return;
        }
        emit Reached();
        if (seal_) {
            ByteTransport* sealed = SealedOver(transport, ChannelRole::Guest, *seal_, this,
                                               [this](TransportEnd why) { emit SealBroken(why); });
            connect(sealed, &ByteTransport::Opened, this, &GuestSockets::SealOpened);
            connection_.Attach(sealed);
            return;
        }
        connection_.Attach(transport);
    });
    // A call again that fails is tried again; only the first call's failure is the player's.
    connect(&join_, &TcpJoin::Failed, this,
            [this, onFailed = std::move(onFailed)](JoinFailure why, const QString& detail) {
                if (link_.State() == GuestState::Connecting) {
                    emit JoinFailed(why, detail);
                    onFailed(why);
                }
            });
    redial_.setInterval(RedialEveryMs);
    connect(&redial_, &QTimer::timeout, this, &GuestSockets::Redial);
}

GuestSockets::~GuestSockets() = default;

void GuestSockets::Join(const QString& address, std::uint16_t port, int timeoutMs) {
    address_ = address;
    port_ = port;
    join_.Connect(address, port, timeoutMs);
    redial_.start();
}

void GuestSockets::Redial() {
    if (link_.WantsRedial() && !join_.IsConnecting()) {
        join_.Connect(address_, port_, RedialEveryMs * 2);
    } else if (link_.State() == GuestState::Closed) {
        redial_.stop();
    }
}

}  // namespace zoruka
