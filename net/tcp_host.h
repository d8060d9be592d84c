#pragma once
// The host's side of a network match: one listening port for IPv4 and IPv6 alike, one
// guest at a time. A connection beyond the ones the host may hold is told it is busy and
// closed, without touching the match in progress.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <vector>

#include "net/tcp_transport.h"

namespace zoruka {

class TcpHost : public QObject {
    Q_OBJECT

  public:
    explicit TcpHost(const TransportLimits& limits, QObject* parent = nullptr);
    ~TcpHost() override;

    // Listens on every address of this machine; false with ErrorText() when the port is taken
    // or may not be used.
    bool Listen(std::uint16_t port);
    void StopListening();
    bool IsListening() const { return server_.isListening(); }
    std::uint16_t Port() const { return server_.serverPort(); }
    QString ErrorText() const { return server_.errorString(); }

    // How many connections may be held at once (the guest and one still saying hello), and
    // what a connection beyond them is sent before it is closed.
    void SetHeldLimit(int connections) { heldLimit_ = connections; }
    void SetBusyAnswer(const QByteArray& frame) { busyAnswer_ = frame; }
    int HeldCount() const { return static_cast<int>(held_.size()); }

  signals:
    // A new connection the host holds until it ends; the receiver sets its sink.
    void Arrived(zoruka::TcpTransport* transport);

  private:
    void TakeConnections();
    void TurnAway(QTcpSocket* socket);

    TransportLimits limits_;
    QTcpServer server_;
    std::vector<TcpTransport*> held_;
    int heldLimit_ = 2;
    QByteArray busyAnswer_;
    int turningAway_ = 0;
};

}  // namespace zoruka
