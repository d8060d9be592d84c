// A sealed transport over a backed-up one: a sealed record once made must arrive, so board
// pictures wait above the seal while the inner transport is backed up, a newer one replacing
// an older, and go out once it drains; every other frame goes out at once, in order.

#include <QTest>
#include <vector>

#include "net/sealed_transport.h"

namespace zoruka {
namespace {

MatchSecret Key() {
    MatchSecret secret;
    secret.Bytes.fill(0x33);
    return secret;
}

// An inner transport whose backlog the test sets; what it is given goes to the peer's channel.
class BackedUp final : public ByteTransport {
  public:
    explicit BackedUp(PskChannel& peer) : peer_(peer) {}
    void SetSink(ByteSink sink) override { sink_ = std::move(sink); }
    void Send(const QByteArray& frame, FrameKind kind) override {
        Kinds.push_back(kind);
        peer_.Feed(std::span(reinterpret_cast<const std::uint8_t*>(frame.constData()),
                             static_cast<std::size_t>(frame.size())));
    }
    void Close() override { emit Ended(TransportEnd::ClosedHere); }
    bool IsOpen() const override { return true; }
    std::int64_t Backlog() const override { return Waiting; }
    QString PeerText() const override { return {}; }
    // What the peer's channel has to say, as if it had arrived.
    void Answer() {
        const std::vector<std::uint8_t> wire = peer_.TakeWire();
        if (!wire.empty() && sink_) {
            sink_(wire);
        }
    }

    std::int64_t Waiting = 0;
    std::vector<FrameKind> Kinds;

  private:
    PskChannel& peer_;
    ByteSink sink_;
};

std::vector<std::uint8_t> Plain(const char* text) {
    return {text, text + qstrlen(text)};
}

}  // namespace

class SealedBacklogTest : public QObject {
    Q_OBJECT

  private slots:
    void picturesWaitAboveTheSealWhileTheLinkIsBackedUpAndOnlyTheNewestGoes() {
        PskChannel guest(ChannelRole::Guest, Key());
        auto* inner = new BackedUp(guest);
        SealedTransport host(inner, ChannelRole::Host, Key());
        host.SetPictureBacklog(1000);
        inner->Answer();  // the guest's hello
        inner->Answer();  // its finished
        QVERIFY(host.Sealed());
        QCOMPARE(guest.State(), ChannelState::Open);

        host.Send("picture 1", FrameKind::Picture);
        inner->Waiting = 5000;
        host.Send("picture 2", FrameKind::Picture);
        host.Send("a beep", FrameKind::Other);
        host.Send("picture 3", FrameKind::Picture);
        QCOMPARE(guest.TakePlain(), Plain("picture 1a beep"));
        QCOMPARE(host.Backlog(), std::int64_t{5000 + 9});
        QTest::qWait(100);
        QVERIFY(guest.TakePlain().empty());

        inner->Waiting = 0;
        std::vector<std::uint8_t> read;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const std::vector<std::uint8_t> more = guest.TakePlain();
                read.insert(read.end(), more.begin(), more.end());
                return !read.empty();
            },
            2000));
        QCOMPARE(read, Plain("picture 3"));
        QCOMPARE(host.Backlog(), std::int64_t{0});
        for (const FrameKind kind : inner->Kinds) {
            QCOMPARE(kind, FrameKind::Other);
        }
    }
};

}  // namespace zoruka

QTEST_GUILESS_MAIN(zoruka::SealedBacklogTest)
#include "sealed_backlog_test.moc"
