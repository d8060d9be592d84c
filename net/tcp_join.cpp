/*
 * Checks a typed address and makes one outgoing TCP connection at a time, handing the socket over
 * as a TcpTransport. Connect drops any earlier attempt and starts a new one, which ends in
 * Connected, in Failed or silently through Cancel. A non-null socket_ marks an attempt under way,
 * and the handlers rely on that.
 */
#include "net/tcp_join.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>

namespace zoruka {
namespace {

// Letters, digits and hyphens in labels of at most 63, dots between them, 253 in all.
bool IsHostName(const QString& text) {
    // The lookahead limits the whole text, including an optional final dot; "host-1.lan" passes,
    // "-host" does not.
    static const QRegularExpression label(
        QStringLiteral("^(?=.{1,253}$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return label.match(text).hasMatch();
}

}  // namespace

std::optional<QString> JoinTarget(const QString& typed) {
    QString text = typed.trimmed();
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
        text = text.mid(1, text.size() - 2);
        QHostAddress address;
        // Brackets are accepted around IPv6 only, and come off because the socket expects the bare
        // address.
        if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv6Protocol) {
            return std::nullopt;
        }
        return text;
    }
    QHostAddress address;
    if (address.setAddress(text) || IsHostName(text)) {
        return text;
    }
    return std::nullopt;
}

TcpJoin::TcpJoin(const TransportLimits& limits, QObject* parent)
    : QObject(parent), limits_(limits) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] { Fail(JoinFailure::TimedOut, QString()); });
    // A zero timer delays the bad-address failure until Connect has returned, and lets Cancel
    // still withdraw it.
    badAddress_.setSingleShot(true);
    badAddress_.setInterval(0);
    connect(&badAddress_, &QTimer::timeout, this,
            [this] { emit Failed(JoinFailure::BadAddress, QString()); });
}

TcpJoin::~TcpJoin() = default;

void TcpJoin::Connect(const QString& address, std::uint16_t port, int timeoutMs) {
    Cancel();
    const std::optional<QString> target = JoinTarget(address);
    if (!target) {
        badAddress_.start();
        return;
    }
    socket_ = new QTcpSocket(this);
    socket_->setReadBufferSize(limits_.ReadBufferBytes);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        timeout_.stop();
        QTcpSocket* socket = std::exchange(socket_, nullptr);
        // Cuts this object's handlers off before the transport takes the socket, so later errors
        // no longer count as a failed join.
        socket->disconnect(this);
        emit Connected(new TcpTransport(socket, limits_, this));
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        switch (error) {
            case QAbstractSocket::HostNotFoundError:
                Fail(JoinFailure::NotFound, QString());
                break;
            case QAbstractSocket::ConnectionRefusedError:
                Fail(JoinFailure::Refused, QString());
                break;
            case QAbstractSocket::SocketTimeoutError:
                Fail(JoinFailure::TimedOut, QString());
                break;
            default:
                Fail(JoinFailure::Failed, socket_->errorString());
                break;
        }
    });
    timeout_.start(timeoutMs);
    socket_->connectToHost(*target, port);
}

void TcpJoin::Cancel() {
    timeout_.stop();
    badAddress_.stop();
    if (socket_ != nullptr) {
        QTcpSocket* socket = std::exchange(socket_, nullptr);
        // Disconnected before the abort so that its signals do not come back here. Deletion is
        // deferred because this may run inside one of the socket's own signals.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void TcpJoin::Fail(JoinFailure why, const QString& detail) {
    if (socket_ == nullptr) {
        return;
    }
    // Cleaned up before Failed goes out, so a slot may call Connect again right away without its
    // new attempt being cancelled.
    Cancel();
    emit Failed(why, detail);
}

}  // namespace zoruka
