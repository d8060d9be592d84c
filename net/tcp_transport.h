#pragma once
// One TCP connection of a network match: bytes in, drained at once into the match's reader,
// and frames out, with a bounded backlog for a slow link. Knows nothing of what the frames
// mean beyond whether a frame is a board picture, which a newer one makes worthless.

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <vector>

#include "net/byte_transport.h"

class QTcpSocket;

namespace zoruka {

struct TransportLimits {
    // What the socket may hold unread; it is drained on every arrival anyway.
    std::int64_t ReadBufferBytes = std::int64_t{4} * 1024;
    // While more than this waits to be written, only the newest board picture is kept.
    std::int64_t BacklogBytes = std::int64_t{8} * 1024;
    // A backlog above BacklogBytes for this long, or above MaxHeldBytes at all, is a lost link.
    int UndrainedMs = 3000;
    std::int64_t MaxHeldBytes = std::int64_t{64} * 1024;
    // The system gives the connection up once what was written stays unacknowledged this
    // long: longer than any interruption a match waits out.
    int UnacknowledgedMs = 45000;
};

class TcpTransport final : public ByteTransport {
    Q_OBJECT

  public:
    // Takes the connected socket over; deleted only through deleteLater.
    TcpTransport(QTcpSocket* socket, const TransportLimits& limits, QObject* parent = nullptr);
    ~TcpTransport() override;

    void SetSink(ByteSink sink) override;
    void Send(const QByteArray& frame, FrameKind kind) override;
    void Flush() override;
    void Close() override;

    bool IsOpen() const override { return open_; }
    std::int64_t BytesIn() const { return bytesIn_; }
    std::int64_t BytesOut() const { return bytesOut_; }
    // Waiting to be written: in the socket and held back here.
    std::int64_t Backlog() const override;
    QString PeerText() const override;

  private:
    void Drain();
    void WriteHeld();
    void Finish(TransportEnd why, bool flushFirst);
    std::int64_t HeldBytes() const;

    QTcpSocket* socket_;
    TransportLimits limits_;
    ByteSink sink_;
    QByteArray unsunk_;  // what arrived before there was a sink, capped like the read buffer
    struct HeldFrame {
        QByteArray Bytes;
        FrameKind Kind;
    };
    std::vector<HeldFrame> held_;
    QTimer undrained_;
    // A step for the event loop's next round (a posted call the analyzer can follow).
    QTimer soon_;
    bool open_ = true;
    std::int64_t bytesIn_ = 0;
    std::int64_t bytesOut_ = 0;
};

}  // namespace zoruka
