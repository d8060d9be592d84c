#include "net/tcp_host.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace zoruka {
namespace {

// A busy answer goes out at once; a peer that never reads it is cut off after this.
constexpr int TurnAwayMs = 1000;
// Beyond this many sockets being turned away, more are cut off without a word, so that a
// flood of connections cannot pile up.
constexpr int TurnAwayLimit = 8;

}  // namespace

TcpHost::TcpHost(const TransportLimits& limits, QObject* parent)
    : QObject(parent), limits_(limits) {
    // Never more than one waiting in the system's queue: each is taken at once.
    server_.setMaxPendingConnections(1);
    connect(&server_, &QTcpServer::newConnection, this, &TcpHost::TakeConnections);
}

TcpHost::~TcpHost() = default;

bool TcpHost::Listen(std::uint16_t port) {
    StopListening();
    // Any is both IPv6 and IPv4 (mapped) on one socket.
    return server_.listen(QHostAddress::Any, port);
}

void TcpHost::StopListening() {
    server_.close();
}

void TcpHost::TakeConnections() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (static_cast<int>(held_.size()) >= heldLimit_) {
            TurnAway(socket);
            continue;
        }
        auto* transport = new TcpTransport(socket, limits_, this);
        held_.push_back(transport);
        connect(transport, &TcpTransport::Ended, this, [this, transport] {
            held_.erase(std::remove(held_.begin(), held_.end(), transport), held_.end());
            transport->deleteLater();
        });
        emit Arrived(transport);
    }
}

void TcpHost::TurnAway(QTcpSocket* socket) {
    socket->setParent(this);
    if (turningAway_ >= TurnAwayLimit || busyAnswer_.isEmpty()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++turningAway_;
    connect(socket, &QObject::destroyed, this, [this] { --turningAway_; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Whatever the peer sends is read and thrown away, and it gets a second at most.
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    deadline->start(TurnAwayMs);
    socket->write(busyAnswer_);
    socket->flush();
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
    }
}

}  // namespace zoruka
