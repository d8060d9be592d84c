#pragma once
// The guest's side of a network match: one connection to the host, by an IPv4 or IPv6
// address ("127.0.0.1", "::1", "[::1]") or a host name, given up after a time.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>

#include "net/tcp_transport.h"

class QTcpSocket;

namespace zoruka {

enum class JoinFailure {
    BadAddress,  // not an address nor a host name
    NotFound,    // the name is known to no name server
    Refused,     // nobody listens on that port
    TimedOut,    // no answer in time
    Failed,      // any other network failure
};

// What the player typed, as the socket is to be given it: blanks trimmed and the brackets
// of "[::1]" removed; nothing when it is neither an IP address nor a host name.
std::optional<QString> JoinTarget(const QString& typed);

class TcpJoin : public QObject {
    Q_OBJECT

  public:
    explicit TcpJoin(const TransportLimits& limits, QObject* parent = nullptr);
    ~TcpJoin() override;

    // One attempt at a time; a new one gives up the one before, without a word.
    void Connect(const QString& address, std::uint16_t port, int timeoutMs);
    void Cancel();
    bool IsConnecting() const { return socket_ != nullptr; }

  signals:
    // The transport belongs to the receiver, which sets its sink and deletes it with
    // deleteLater once it has ended.
    void Connected(zoruka::TcpTransport* transport);
    void Failed(zoruka::JoinFailure why, const QString& detail);

  private:
    void Fail(JoinFailure why, const QString& detail);

    TransportLimits limits_;
    QTcpSocket* socket_ = nullptr;
    QTimer timeout_;
    QTimer badAddress_;  // told after Connect returns, as every other outcome is
};

}  // namespace zoruka
