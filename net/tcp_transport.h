#pragma once
// One TCP connection of a network match: bytes in, drained at once into the match's reader,
// and frames out, with a bounded backlog for a slow link. Knows nothing of what the frames
// mean beyond whether a frame is a board picture, which a newer one makes worthless.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QTcpSocket;

namespace zoruka {

struct TransportLimits {
    // What the socket may hold unread; it is drained on every arrival anyway.
    std::int64_t ReadBufferBytes = 4 * 1024;
    // While more than this waits to be written, only the newest board picture is kept.
    std::int64_t BacklogBytes = 8 * 1024;
    // A backlog above BacklogBytes for this long, or above MaxHeldBytes at all, is a lost link.
    int UndrainedMs = 3000;
    std::int64_t MaxHeldBytes = 64 * 1024;
};

enum class FrameKind { Picture, Other };

enum class TransportEnd {
    PeerClosed,   // the other side closed or reset the connection
    SocketError,  // the network failed
    Undrained,    // what was written did not drain in time
    Refused,      // the reader refused the bytes; what was written goes out, then the close
    ClosedHere,   // Close() was called
};

class TcpTransport : public QObject {
    Q_OBJECT

  public:
    // Takes every byte that arrives, in order; false when they break the protocol, which ends
    // the connection after what was already written has gone out. The sink may be called
    // again while an earlier call is still running (a box opened from inside it runs the
    // event loop): the socket is drained all the same, so that a peer is never taken for
    // silent because this side is busy.
    using ByteSink = std::function<bool(std::span<const std::uint8_t> bytes)>;

    // Takes the connected socket over; deleted only through deleteLater.
    TcpTransport(QTcpSocket* socket, const TransportLimits& limits, QObject* parent = nullptr);
    ~TcpTransport() override;

    // Bytes that arrived before the sink was set are handed over at once.
    void SetSink(ByteSink sink);
    void Send(const QByteArray& frame, FrameKind kind);
    // Writes out what is queued, then closes; Ended(ClosedHere) follows at once.
    void Close();

    bool IsOpen() const { return open_; }
    std::int64_t BytesIn() const { return bytesIn_; }
    std::int64_t BytesOut() const { return bytesOut_; }
    // Waiting to be written: in the socket and held back here.
    std::int64_t Backlog() const;
    // The peer's address and port as a person reads them: "127.0.0.1:47352", "[::1]:47352".
    QString PeerText() const;

  signals:
    // Once, when the connection is over for whatever reason; the owner then calls deleteLater.
    void Ended(zoruka::TransportEnd why);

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
    bool open_ = true;
    std::int64_t bytesIn_ = 0;
    std::int64_t bytesOut_ = 0;
};

}  // namespace zoruka
