/*
 * Seals outgoing frames through channel_ and opens what arrives, on top of another transport that
 * carries the bytes. Incoming bytes pass through Arrived into the channel, and the opened ones go
 * on to the sink or wait in unsunk_ until one is set. Outgoing frames pass through Seal and
 * SendWire, except that a picture may wait in heldPicture_ while the inner transport is backed up.
 * Every end goes through Finish, which lets only the first reason out.
 */
#include "net/sealed_transport.h"

#include <utility>
#include <vector>

namespace zoruka {

namespace {

// Opened bytes kept for a sink not yet set: as much as one burst of a match holds.
constexpr qsizetype MostUnsunkBytes = qsizetype{16} * 1024;
constexpr int PictureRetryMs = 20;

// Only a wrong key and tampering keep a reason of their own; the rest is reported as a peer that
// does not seal.
TransportEnd EndOf(ChannelFailure failure) {
    switch (failure) {
        case ChannelFailure::WrongKey:
            return TransportEnd::WrongKey;
        case ChannelFailure::Tampered:
            return TransportEnd::Tampered;
        case ChannelFailure::None:
        case ChannelFailure::Protocol:
            break;
    }
    return TransportEnd::NotSealed;
}

}  // namespace

SealedTransport::SealedTransport(ByteTransport* inner, ChannelRole role, const MatchSecret& secret,
                                 QObject* parent)
    : ByteTransport(parent), inner_(inner), channel_(role, secret) {
    inner->setParent(this);
    pictureRetry_.setInterval(PictureRetryMs);
    connect(&pictureRetry_, &QTimer::timeout, this, &SealedTransport::SendHeldPicture);
    connect(inner, &ByteTransport::Ended, this, [this](TransportEnd why) { Finish(why); });
    inner->SetSink([this](std::span<const std::uint8_t> wire) { return Arrived(wire); });
    SendWire();
}

SealedTransport::~SealedTransport() = default;

void SealedTransport::SetSink(ByteSink sink) {
    sink_ = std::move(sink);
    if (!unsunk_.isEmpty() && sink_) {
        // Emptied before the sink is called, so the early bytes cannot be delivered twice if the
        // sink sets another one.
        const QByteArray early = std::exchange(unsunk_, {});
        if (!sink_(std::span(reinterpret_cast<const std::uint8_t*>(early.constData()),
                             static_cast<std::size_t>(early.size())))) {
            Close();
        }
    }
}

bool SealedTransport::Arrived(std::span<const std::uint8_t> wire) {
    if (!open_) {
        return false;
    }
    channel_.Feed(wire);
    // The handshake's answer, or the alert that tells the peer why this side gives up.
    SendWire();
    if (channel_.State() == ChannelState::Failed) {
        // Refused, the inner transport sends the alert and closes.
        Finish(EndOf(channel_.Failure()));
        return false;
    }
    if (channel_.State() == ChannelState::Open && !announcedOpen_) {
        // Opened goes out once, and before the plain bytes are taken, so a directly connected slot
        // can still set the sink for data that came in the same burst.
        announcedOpen_ = true;
        emit Opened();
    }
    const std::vector<std::uint8_t> plain = channel_.TakePlain();
    if (plain.empty()) {
        return true;
    }
    if (!sink_) {
        // With 16000 bytes waiting, 500 more would make 16500, over the limit of 16384, and the
        // transport ends instead of dropping part of the stream.
        if (unsunk_.size() + static_cast<qsizetype>(plain.size()) > MostUnsunkBytes) {
            Finish(TransportEnd::Refused);
            return false;
        }
        unsunk_.append(reinterpret_cast<const char*>(plain.data()),
                       static_cast<qsizetype>(plain.size()));
        return true;
    }
    return sink_(plain);
}

void SealedTransport::Send(const QByteArray& frame, FrameKind kind) {
    if (!open_) {
        return;
    }
    // A picture also waits if one is already held, so that an older picture cannot go out after a
    // newer one. Frames of other kinds are sealed at once and may overtake it.
    if (kind == FrameKind::Picture && Sealed() &&
        (inner_->Backlog() > pictureBacklog_ || !heldPicture_.isEmpty())) {
        heldPicture_ = frame;
        pictureRetry_.start();
        return;
    }
    Seal(frame);
}

void SealedTransport::Flush() {
    if (open_ && !inner_.isNull()) {
        inner_->Flush();
    }
}

void SealedTransport::Seal(const QByteArray& frame) {
    if (!channel_.Write(std::span(reinterpret_cast<const std::uint8_t*>(frame.constData()),
                                  static_cast<std::size_t>(frame.size())))) {
        // More than the channel may hold unsent: the link is not draining.
        Finish(TransportEnd::Undrained);
        // Closed after Finish, so that the inner transport's own end cannot replace Undrained as
        // the reported reason.
        inner_->Close();
        return;
    }
    SendWire();
}

void SealedTransport::SendHeldPicture() {
    if (!open_ || heldPicture_.isEmpty()) {
        pictureRetry_.stop();
        return;
    }
    // While the backlog stays above the limit the timer keeps running and this is tried again.
    if (inner_->Backlog() <= pictureBacklog_) {
        pictureRetry_.stop();
        Seal(std::exchange(heldPicture_, {}));
    }
}

void SealedTransport::SendWire() {
    const std::vector<std::uint8_t> wire = channel_.TakeWire();
    if (!wire.empty() && !inner_.isNull()) {
        // Every sealed record must arrive, in order: none is a picture the inner one may drop.
        inner_->Send(QByteArray(reinterpret_cast<const char*>(wire.data()),
                                static_cast<qsizetype>(wire.size())),
                     FrameKind::Other);
    }
}

void SealedTransport::Close() {
    if (!open_) {
        return;
    }
    if (!heldPicture_.isEmpty() && Sealed()) {
        // The last picture is sealed whatever the backlog, as there is no later chance to send it.
        Seal(std::exchange(heldPicture_, {}));
    }
    // The inner transport writes out what it holds and ends, which ends this one.
    if (!inner_.isNull()) {
        inner_->Close();
    }
    // Does nothing if closing the inner transport has already ended this one through its Ended
    // signal.
    Finish(TransportEnd::ClosedHere);
}

void SealedTransport::Finish(TransportEnd why) {
    if (!open_) {
        return;
    }
    // Cleared before Ended is emitted, so a slot that calls Send or Close on this transport finds
    // it shut and returns at once.
    open_ = false;
    pictureRetry_.stop();
    heldPicture_.clear();
    emit Ended(why);
}

std::int64_t SealedTransport::Backlog() const {
    return (inner_.isNull() ? 0 : inner_->Backlog()) + heldPicture_.size();
}

QString SealedTransport::PeerText() const {
    return inner_.isNull() ? QString() : inner_->PeerText();
}

}  // namespace zoruka
