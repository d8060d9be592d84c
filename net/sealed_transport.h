#pragma once
// A transport whose bytes are sealed with the match's secret (seal/psk_channel.h), over any
// other transport: what the link writes goes out as sealed records, and what arrives reaches
// the link only once the handshake proved that both sides hold the key, and then only as it was
// written. A wrong key, a changed byte or a peer that does not seal ends it with its own reason,
// after the peer has been told why.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "net/byte_transport.h"
#include "seal/psk_channel.h"

namespace zoruka {

class SealedTransport final : public ByteTransport {
    Q_OBJECT

  public:
    // Takes the inner transport over; the guest's side says its hello at once.
    SealedTransport(ByteTransport* inner, ChannelRole role, const MatchSecret& secret,
                    QObject* parent = nullptr);
    ~SealedTransport() override;

    void SetSink(ByteSink sink) override;
    // Held until the handshake ends. A board picture that finds the inner transport backed up
    // waits here, a newer one replacing it: a sealed record once made cannot be dropped.
    void Send(const QByteArray& frame, FrameKind kind) override;
    void Flush() override;
    void Close() override;

    bool IsOpen() const override { return open_; }
    bool Sealed() const { return channel_.State() == ChannelState::Open; }
    std::int64_t Backlog() const override;
    QString PeerText() const override;
    // The inner transport's limit above which pictures wait.
    void SetPictureBacklog(std::int64_t bytes) { pictureBacklog_ = bytes; }

  private:
    bool Arrived(std::span<const std::uint8_t> wire);
    void Seal(const QByteArray& frame);
    void SendWire();
    void SendHeldPicture();
    void Finish(TransportEnd why);

    QPointer<ByteTransport> inner_;
    PskChannel channel_;
    ByteSink sink_;
    QByteArray unsunk_;  // opened before there was a sink
    QByteArray heldPicture_;
    QTimer pictureRetry_;
    std::int64_t pictureBacklog_ = std::int64_t{8} * 1024;
    bool open_ = true;
    bool announcedOpen_ = false;
};

}  // namespace zoruka
