#pragma once
// One connection of a network match as its link's driver sees it, whatever carries the bytes:
// bytes in, handed at once to a sink, and frames out, a board picture among them being
// worthless once a newer one follows. A TCP connection is one; a transport that seals another
// transport's bytes is another.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>

namespace zoruka {

enum class FrameKind { Picture, Other };

enum class TransportEnd {
    PeerClosed,   // the other side closed or reset the connection
    SocketError,  // the network failed
    Undrained,    // what was written did not drain in time
    Refused,      // the reader refused the bytes; what was written goes out, then the close
    ClosedHere,   // Close() was called
    // A sealed transport's own ends:
    WrongKey,   // the peer holds another key of the match (or its hello was changed)
    Tampered,   // a byte was changed, cut or added on the way
    NotSealed,  // the peer does not speak the sealed protocol
    // An ICE transport's own ends:
    Unreachable,      // no pair of the two sides' addresses answered: a relay is needed
    LoopWithoutGlib,  // this program's event loop does not run GLib's, on which ICE runs
};

class ByteTransport : public QObject {
    Q_OBJECT

  public:
    // Takes every byte that arrives, in order; false when they break the protocol, which ends
    // the connection after what was already written has gone out. The sink may be called
    // again while an earlier call is still running (a box opened from inside it runs the
    // event loop): the connection is drained all the same, so that a peer is never taken for
    // silent because this side is busy.
    using ByteSink = std::function<bool(std::span<const std::uint8_t> bytes)>;

    explicit ByteTransport(QObject* parent = nullptr) : QObject(parent) {}
    ~ByteTransport() override;

    // Bytes that arrived before the sink was set are handed over at once.
    virtual void SetSink(ByteSink sink) = 0;
    virtual void Send(const QByteArray& frame, FrameKind kind) = 0;
    // Hands what Send has queued to the system now rather than in a later round of the event
    // loop, which would wake for that alone: for a driver that has sent all it has for now.
    // It may end the connection (Ended), as any write may.
    virtual void Flush() {}
    // Writes out what is queued, then closes; Ended(ClosedHere) follows at once.
    virtual void Close() = 0;

    virtual bool IsOpen() const = 0;
    // Waiting to be written.
    virtual std::int64_t Backlog() const = 0;
    // The peer as a person reads it: "127.0.0.1:47352", "[::1]:47352".
    virtual QString PeerText() const = 0;

  signals:
    // Once, when a transport that must first prove something before it carries the link's
    // bytes (the seal's handshake) has proved it; a plain transport is open from the start and
    // never says so.
    void Opened();
    // Once, when the connection is over for whatever reason; the owner then calls deleteLater.
    void Ended(zoruka::TransportEnd why);
};

}  // namespace zoruka
