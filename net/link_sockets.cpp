#include "net/link_sockets.h"

#include <algorithm>

namespace zoruka {
namespace {

QByteArray Bytes(const std::vector<std::uint8_t>& frame) {
    return {reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())};
}

}  // namespace

LinkConnection::LinkConnection(PeerLink& link, NoticeHandler onNotice, QObject* parent)
    : QObject(parent), link_(link), onNotice_(std::move(onNotice)) {
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(LinkBeatMs);
    connect(&beat_, &QTimer::timeout, this, [this] { link_.Beat(); });
    wake_.setTimerType(Qt::PreciseTimer);
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, [this] { link_.Wake(); });
    for (QTimer* soon : {&tellNotices_, &tellPeerClosed_}) {
        soon->setSingleShot(true);
        soon->setInterval(0);
    }
    connect(&tellNotices_, &QTimer::timeout, this, [this] {
        for (const LinkNotice& notice : std::exchange(notices_, {})) {
            onNotice_(notice);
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
    transport_ = transport;
    connect(transport, &ByteTransport::Ended, this, [this, transport] { Ended(transport); });
    // Connected before the first byte reaches it, and what it says at once goes out.
    link_.Connected();
    transport->SetSink(
        [this, alive = QPointer<ByteTransport>(transport)](std::span<const std::uint8_t> bytes) {
            bytesIn_ += static_cast<std::int64_t>(bytes.size());
            link_.Receive(bytes);
            // A link that has closed its peer takes nothing more; the transport writes the
            // parting frames and closes.
            return !alive.isNull() && transport_ == alive && alive->IsOpen();
        });
    WriteOutput();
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
        for (const OutgoingFrame& frame : link_.TakeOutgoing()) {
            if (!transport_.isNull()) {
                bytesOut_ += static_cast<std::int64_t>(frame.Bytes.size());
                transport_->Send(Bytes(frame.Bytes),
                                 frame.IsPicture ? FrameKind::Picture : FrameKind::Other);
            }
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
    } while (writeAgain_);
    writing_ = false;
}

void LinkConnection::BeatsWanted(bool wanted) {
    if (wanted) {
        beat_.start();
    } else {
        beat_.stop();
    }
}

void LinkConnection::WakeIn(std::optional<Tick> in) {
    if (in) {
        wake_.start(static_cast<int>(std::min<Tick>(*in, LinkBeatMs)));
    } else {
        wake_.stop();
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

void HostSockets::Arrived(ByteTransport* transport) {
    if (!connection_.HasPeer() && link_.WantsPeer()) {
        connection_.Attach(transport);
        return;
    }
    transport->Send(Bytes(link_.BusyRefusal()), FrameKind::Other);
    transport->Close();
}

GuestSockets::GuestSockets(GuestLink& link, const TransportLimits& limits,
                           LinkConnection::NoticeHandler onNotice,
                           std::function<void(JoinFailure)> onFailed, QObject* parent)
    : QObject(parent), link_(link), join_(limits), connection_(link, std::move(onNotice)) {
    connect(&join_, &TcpJoin::Connected, this, [this](TcpTransport* transport) {
        connect(transport, &ByteTransport::Ended, transport, &QObject::deleteLater);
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
