/*
 * Each accepted guest socket is paired with a new socket to the host, and each way of the pair has
 * its own queue. Arrived stamps incoming bytes with a due time and queues them; a one-millisecond
 * timer calls Forward, which writes out what is due. Both use the same clock, and the seeded
 * generator is drawn from only when jitter is set. Stall and Cut act on these queues, so they
 * affect bytes already taken in.
 */
#include "tests/net/fault_relay.h"

namespace zoruka::testing {

FaultRelay::FaultRelay(std::uint16_t hostPort, std::uint64_t seed)
    : hostPort_(hostPort), random_(seed) {
    clock_.start();
    // Port 0 lets the system choose a free port, which Port() then reports.
    if (!server_.listen(QHostAddress::LocalHost, 0)) {
        qFatal("the relay cannot listen on loopback");
    }
    connect(&server_, &QTcpServer::newConnection, this, &FaultRelay::Accept);
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(1);
    connect(&beat_, &QTimer::timeout, this, qOverload<>(&FaultRelay::Forward));
    beat_.start();
}

FaultRelay::~FaultRelay() {
    // Sockets are children of the relay, so they outlive pairs_ and could still signal while being
    // deleted. The two From ends cover both sockets of a pair.
    for (auto& pair : pairs_) {
        for (Direction* direction : {&pair->Up, &pair->Down}) {
            if (direction->From) {
                direction->From->disconnect(this);
            }
        }
    }
}

void FaultRelay::Accept() {
    while (QTcpSocket* guest = server_.nextPendingConnection()) {
        guest->setParent(this);
        auto* host = new QTcpSocket(this);
        host->connectToHost(QHostAddress::LocalHost, hostPort_);
        for (QTcpSocket* socket : {guest, host}) {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        }
        auto pair = std::make_unique<Pair>();
        pair->Up = {guest, host, {}, 0, true, 0};
        pair->Down = {host, guest, {}, 0, false, 0};
        // The handlers may keep this pointer: entries are never removed from pairs_, and a growing
        // vector moves only the unique_ptr.
        Pair* raw = pair.get();
        connect(guest, &QTcpSocket::readyRead, this, [this, raw] { Arrived(raw->Up); });
        connect(host, &QTcpSocket::readyRead, this, [this, raw] { Arrived(raw->Down); });
        // One end closing closes the other once what it sent has gone through.
        for (QTcpSocket* socket : {guest, host}) {
            connect(socket, &QTcpSocket::disconnected, this, [this, raw] {
                Forward(raw->Up);
                Forward(raw->Down);
                for (QTcpSocket* end : {raw->Up.From.data(), raw->Down.From.data()}) {
                    if (end != nullptr) {
                        end->disconnectFromHost();
                    }
                }
            });
        }
        pairs_.push_back(std::move(pair));
    }
}

void FaultRelay::Arrived(Direction& direction) {
    QByteArray bytes = direction.From->readAll();
    if (bytes.isEmpty()) {
        return;
    }
    const std::int64_t flipAt = direction.Upward ? faults_.FlipUpAt : faults_.FlipDownAt;
    // With Passed at 10 and five bytes arriving, a flip place of 12 changes index 2. The default
    // of -1 never matches.
    if (flipAt >= direction.Passed && flipAt < direction.Passed + bytes.size()) {
        bytes[static_cast<qsizetype>(flipAt - direction.Passed)] ^= 0x10;
    }
    direction.Passed += bytes.size();
    qint64 due = clock_.elapsed() + faults_.DelayMs;
    if (faults_.JitterMs > 0) {
        // The added 1 makes the maximum reachable: a JitterMs of 5 gives 0 to 5.
        due += static_cast<qint64>(random_() % static_cast<std::uint64_t>(faults_.JitterMs + 1));
    }
    // A stream keeps its order, however the jitter falls.
    due = std::max(due, direction.LastDue);
    direction.LastDue = due;
    direction.Queue.push_back({due, bytes});
}

void FaultRelay::Forward() {
    for (auto& pair : pairs_) {
        Forward(pair->Up);
        Forward(pair->Down);
    }
}

void FaultRelay::Forward(Direction& direction) {
    // Queued bytes stay put here, so a guest may send before the host socket has connected.
    if (stalled_ || direction.To.isNull() ||
        direction.To->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    const qint64 now = clock_.elapsed();
    while (!direction.Queue.empty() && direction.Queue.front().Due <= now) {
        QByteArray& bytes = direction.Queue.front().Bytes;
        if (faults_.SingleBytes) {
            // One byte per write, each pushed out to the system on its own.
            for (const char byte : bytes) {
                direction.To->write(&byte, 1);
                direction.To->flush();
            }
        } else {
            direction.To->write(bytes);
        }
        direction.Queue.pop_front();
    }
}

void FaultRelay::Stall(bool stalled) {
    stalled_ = stalled;
    if (stalled) {
        // What arrives meanwhile waits in the relay, as it would in a dropped link's buffers.
        return;
    }
    // Time stood still for what waited.
    const qint64 now = clock_.elapsed();
    for (auto& pair : pairs_) {
        for (Direction* direction : {&pair->Up, &pair->Down}) {
            for (Pending& pending : direction->Queue) {
                // Order survives: at 100, due times of 80, 90 and 130 become 100, 100 and 130.
                pending.Due = std::max(pending.Due, now);
            }
        }
    }
}

void FaultRelay::Cut() {
    for (auto& pair : pairs_) {
        for (Direction* direction : {&pair->Up, &pair->Down}) {
            // Emptied before the abort, whose disconnected signal runs a handler that would
            // forward whatever is due.
            direction->Queue.clear();
            if (direction->From) {
                direction->From->abort();
            }
        }
    }
}

void FaultRelay::Shut() {
    // Listening ends first, so a guest reconnecting after the cut finds no listener.
    server_.close();
    Cut();
}

}  // namespace zoruka::testing
