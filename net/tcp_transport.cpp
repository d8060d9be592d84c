#include "net/tcp_transport.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <algorithm>
#include <array>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace zoruka {
namespace {

// One read's worth; the socket never holds more than its read buffer anyway.
constexpr qint64 ReadChunk = 4096;

// Linux's option (from 6.15 on) that caps the wait between retransmissions; its headers here
// may be older than the kernel that runs the game.
constexpr int RetransmissionWaitCapOption = 44;  // TCP_RTO_MAX_MS
constexpr int RetransmissionWaitCapMs = 1000;    // the least the option takes

// A match is a thin stream, a few small frames a second. After a loss the system would double
// its wait before each retransmission, so that a drop of two seconds left the link silent for
// up to twice as long again once the network was back; on a thin stream Linux can keep to a
// steady pace instead. A host writes a picture every tick, though, so during a drop it has more
// segments out than a thin stream has, and its waits double all the same: after a drop of 5 s
// its guest heard nothing for over 3 s more and called again. Where the kernel offers it, the
// wait is capped at a second. Keepalive would add nothing: the links ping each other twice a
// second.
void KeepRetransmittingSteadily(const QTcpSocket& socket, int unacknowledgedMs) {
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    if (descriptor < 0) {
        return;
    }
    const int on = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_THIN_LINEAR_TIMEOUTS, &on, sizeof on);
    // An older kernel refuses the cap, and the thin stream's pace is what it keeps.
    setsockopt(descriptor, IPPROTO_TCP, RetransmissionWaitCapOption, &RetransmissionWaitCapMs,
               sizeof RetransmissionWaitCapMs);
    const auto timeout = static_cast<unsigned int>(std::max(0, unacknowledgedMs));
    setsockopt(descriptor, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeout, sizeof timeout);
}

}  // namespace

TcpTransport::TcpTransport(QTcpSocket* socket, const TransportLimits& limits, QObject* parent)
    : ByteTransport(parent), socket_(socket), limits_(limits) {
    socket_->setParent(this);
    socket_->setReadBufferSize(limits_.ReadBufferBytes);
    // A press must not wait for a full segment.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    KeepRetransmittingSteadily(*socket_, limits_.UnacknowledgedMs);
    undrained_.setSingleShot(true);
    undrained_.setInterval(limits_.UndrainedMs);
    connect(&undrained_, &QTimer::timeout, this,
            [this] { Finish(TransportEnd::Undrained, false); });
    connect(socket_, &QTcpSocket::readyRead, this, &TcpTransport::Drain);
    connect(socket_, &QTcpSocket::bytesWritten, this, &TcpTransport::WriteHeld);
    connect(socket_, &QTcpSocket::disconnected, this,
            [this] { Finish(TransportEnd::PeerClosed, false); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        Finish(error == QAbstractSocket::RemoteHostClosedError ? TransportEnd::PeerClosed
                                                               : TransportEnd::SocketError,
               false);
    });
    // Ended is not emitted from the constructor, nor bytes handed on: the owner has not
    // connected to it yet.
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        connect(&soon_, &QTimer::timeout, this,
                [this] { Finish(TransportEnd::PeerClosed, false); });
        soon_.start();
    } else if (socket_->bytesAvailable() > 0) {
        connect(&soon_, &QTimer::timeout, this, &TcpTransport::Drain);
        soon_.start();
    }
}

TcpTransport::~TcpTransport() = default;

void TcpTransport::SetSink(ByteSink sink) {
    sink_ = std::move(sink);
    if (!unsunk_.isEmpty()) {
        const QByteArray early = std::exchange(unsunk_, QByteArray());
        const QPointer<TcpTransport> alive(this);
        const bool accepted = sink_(std::span(reinterpret_cast<const std::uint8_t*>(early.data()),
                                              static_cast<std::size_t>(early.size())));
        if (alive.isNull()) {
            return;
        }
        if (!accepted) {
            Finish(TransportEnd::Refused, true);
            return;
        }
    }
    Drain();
}

void TcpTransport::Drain() {
    std::array<char, ReadChunk> chunk{};
    const QPointer<TcpTransport> alive(this);
    while (open_ && socket_->bytesAvailable() > 0) {
        const qint64 got = socket_->read(chunk.data(), ReadChunk);
        if (got <= 0) {
            break;
        }
        bytesIn_ += got;
        if (!sink_) {
            // Before the owner has a reader there is nothing to say; a peer that talks this
            // early is held to the read buffer's size.
            if (unsunk_.size() + got > limits_.ReadBufferBytes) {
                Finish(TransportEnd::Refused, false);
                return;
            }
            unsunk_.append(chunk.data(), got);
            continue;
        }
        const bool accepted = sink_(std::span(reinterpret_cast<const std::uint8_t*>(chunk.data()),
                                              static_cast<std::size_t>(got)));
        if (alive.isNull()) {
            return;
        }
        if (!accepted) {
            Finish(TransportEnd::Refused, true);
            return;
        }
    }
}

std::int64_t TcpTransport::HeldBytes() const {
    std::int64_t bytes = 0;
    for (const HeldFrame& frame : held_) {
        bytes += frame.Bytes.size();
    }
    return bytes;
}

std::int64_t TcpTransport::Backlog() const {
    return socket_->bytesToWrite() + HeldBytes();
}

void TcpTransport::Send(const QByteArray& frame, FrameKind kind) {
    if (!open_) {
        return;
    }
    if (held_.empty() && socket_->bytesToWrite() + frame.size() <= limits_.BacklogBytes) {
        bytesOut_ += socket_->write(frame);
        return;
    }
    // A slow link: a newer picture replaces the one still held, in its place, so that the
    // effects queued after that one still follow a picture that shows them.
    auto heldPicture = std::find_if(held_.begin(), held_.end(), [](const HeldFrame& each) {
        return each.Kind == FrameKind::Picture;
    });
    if (kind == FrameKind::Picture && heldPicture != held_.end()) {
        heldPicture->Bytes = frame;
    } else {
        held_.push_back({frame, kind});
    }
    if (HeldBytes() > limits_.MaxHeldBytes) {
        Finish(TransportEnd::Undrained, false);
        return;
    }
    if (!undrained_.isActive()) {
        undrained_.start();
    }
}

void TcpTransport::Flush() {
    if (open_ && socket_->bytesToWrite() > 0) {
        socket_->flush();
    }
}

void TcpTransport::WriteHeld() {
    while (open_ && !held_.empty() &&
           socket_->bytesToWrite() + held_.front().Bytes.size() <= limits_.BacklogBytes) {
        bytesOut_ += socket_->write(held_.front().Bytes);
        held_.erase(held_.begin());
    }
    if (held_.empty() && socket_->bytesToWrite() <= limits_.BacklogBytes) {
        undrained_.stop();
    }
}

void TcpTransport::Close() {
    Finish(TransportEnd::ClosedHere, true);
}

void TcpTransport::Finish(TransportEnd why, bool flushFirst) {
    if (!open_) {
        return;
    }
    open_ = false;
    undrained_.stop();
    // The sink is kept: this may run inside it, and nothing calls it once the transport is
    // closed.
    if (flushFirst) {
        // The last frames (a parting word) are small: the system takes them at once.
        for (const HeldFrame& frame : held_) {
            bytesOut_ += socket_->write(frame.Bytes);
        }
        socket_->flush();
        socket_->disconnectFromHost();
    } else {
        socket_->abort();
    }
    held_.clear();
    emit Ended(why);
}

QString TcpTransport::PeerText() const {
    const QHostAddress address = socket_->peerAddress();
    // A dual-stack listener sees an IPv4 peer as ::ffff:a.b.c.d.
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    const QString text =
        isIpv4 ? QHostAddress(ipv4).toString() : QStringLiteral("[%1]").arg(address.toString());
    return QStringLiteral("%1:%2").arg(text).arg(socket_->peerPort());
}

}  // namespace zoruka
