// Sealed transports over TCP on 127.0.0.1, through the fault relay: frames cross whole once both
// sides proved the key; a wrong key, or one byte changed on the way, ends both ends with the
// seal's reason and delivers nothing changed; and a host's link behind the seal closes with a
// notice when its guest's bytes are changed, having been given none of them.

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "engine/recording_outside.h"
#include "engine/sources.h"
#include "link/host_link.h"
#include "link/messages.h"
#include "net/link_sockets.h"
#include "net/linked_internet_services.h"
#include "net/sealed_transport.h"
#include "net/tcp_transport.h"
#include "tests/net/fault_relay.h"

Q_DECLARE_METATYPE(zoruka::TransportEnd)

namespace zoruka {
namespace {

MatchSecret SecretOf(std::uint8_t fill) {
    MatchSecret secret;
    secret.Bytes.fill(fill);
    return secret;
}

// What each side's handshake puts on the wire before its first sealed record: the sizes do not
// depend on the key, so a pair in memory tells them.
struct HandshakeBytes {
    std::int64_t Guest = 0;
    std::int64_t Host = 0;
};

HandshakeBytes MeasureHandshake() {
    PskChannel host(ChannelRole::Host, SecretOf(1));
    PskChannel guest(ChannelRole::Guest, SecretOf(1));
    HandshakeBytes bytes;
    for (int i = 0; i < 4; ++i) {
        const std::vector<std::uint8_t> up = guest.TakeWire();
        bytes.Guest += static_cast<std::int64_t>(up.size());
        host.Feed(up);
        const std::vector<std::uint8_t> down = host.TakeWire();
        bytes.Host += static_cast<std::int64_t>(down.size());
        guest.Feed(down);
    }
    return bytes;
}

// One end: its transport, what it was given, and how it ended.
struct End {
    QPointer<SealedTransport> Transport;
    QByteArray Read;
    std::optional<TransportEnd> Why;

    void Take(SealedTransport* transport) {
        Transport = transport;
        transport->SetSink([this](std::span<const std::uint8_t> bytes) {
            Read.append(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<qsizetype>(bytes.size()));
            return true;
        });
        QObject::connect(transport, &ByteTransport::Ended, [this](TransportEnd why) { Why = why; });
    }
};

// A guest's socket through the relay to a host's listening socket, each under a seal.
struct SealedPair {
    SealedPair(const MatchSecret& hostKey, const MatchSecret& guestKey,
               const testing::RelayFaults& faults)
        : Relay(ListenPort(), 5) {
        Relay.SetFaults(faults);
        auto* client = new QTcpSocket;
        client->connectToHost(QHostAddress::LocalHost, Relay.Port());
        QVERIFY(QTest::qWaitFor([&] { return Server.hasPendingConnections(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return client->state() == QAbstractSocket::ConnectedState; },
                                5000));
        QTcpSocket* accepted = Server.nextPendingConnection();
        Guest.Take(new SealedTransport(new TcpTransport(client, TransportLimits{}),
                                       ChannelRole::Guest, guestKey, &Owner));
        Host.Take(new SealedTransport(new TcpTransport(accepted, TransportLimits{}),
                                      ChannelRole::Host, hostKey, &Owner));
    }
    std::uint16_t ListenPort() {
        Server.listen(QHostAddress::LocalHost, 0);
        return Server.serverPort();
    }

    QObject Owner;
    QTcpServer Server;
    testing::FaultRelay Relay;
    End Host;
    End Guest;
};

// A host machine without a window, its link behind the seal on a listening port.
struct SealedHost {
    SealedHost() {
        HostOptions options;
        options.Program = {2, 0};
        options.JoinCode = 424242;
        Link = std::make_unique<HostLink>(MatchTable, Relay, LinkClock, options);
        Sockets = std::make_unique<HostSockets>(
            *Link, TransportLimits{},
            [this](const LinkNotice& notice) { Notices.push_back(notice); });
        Sockets->SealWith(*Internet, SecretOf(9));
    }
    GameSettings Settings = InitialSettings();
    BoardScene Scene;
    SteadyTickSource Clock;
    SeededRandom Random{3};
    RecordingOutside Inner;
    RelayingOutside Relay{Inner};
    Table MatchTable{Settings, Scene, Clock, Random, Relay};
    SteadyTickSource LinkClock;
    std::unique_ptr<InternetServices> Internet = MakeLinkedInternetServices();
    std::unique_ptr<HostLink> Link;
    std::unique_ptr<HostSockets> Sockets;
    std::vector<LinkNotice> Notices;
};

QByteArray Hello() {
    HelloMessage hello;
    hello.Program = {2, 0};
    hello.Code = 424242;
    const std::vector<std::uint8_t> frame = EncodeGuestFrame(hello);
    return {reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())};
}

}  // namespace

class SealedTransportTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { qRegisterMetaType<TransportEnd>(); }

    void whatEachWritesCrossesWholeOnceTheKeyIsProved() {
        SealedPair pair(SecretOf(1), SecretOf(1), {});
        // Written before the handshake ended: held, then sealed.
        pair.Guest.Transport->Send("first from the guest", FrameKind::Other);
        QVERIFY(QTest::qWaitFor([&] { return pair.Host.Transport->Sealed(); }, 5000));
        pair.Host.Transport->Send("a picture", FrameKind::Picture);
        pair.Guest.Transport->Send(" and then more", FrameKind::Other);
        QVERIFY(QTest::qWaitFor(
            [&] { return pair.Host.Read.size() == 34 && pair.Guest.Read.size() == 9; }, 5000));
        QCOMPARE(pair.Host.Read, QByteArray("first from the guest and then more"));
        QCOMPARE(pair.Guest.Read, QByteArray("a picture"));
        QVERIFY(!pair.Host.Why && !pair.Guest.Why);
        QCOMPARE(pair.Host.Transport->PeerText().startsWith(QStringLiteral("127.0.0.1:")), true);
    }

    void aWrongKeyOrAChangedByteEndsBothEndsAndDeliversNothing_data() {
        const HandshakeBytes handshake = MeasureHandshake();
        QTest::addColumn<bool>("sameKey");
        QTest::addColumn<qint64>("flipUpAt");
        QTest::addColumn<qint64>("flipDownAt");
        QTest::addColumn<TransportEnd>("hostEnd");
        QTest::addColumn<TransportEnd>("guestEnd");
        // Whether the host writes once its side of the handshake is done; only where the change
        // falls in what it writes, so that nothing of it may arrive first.
        QTest::addColumn<bool>("hostWrites");
        using E = TransportEnd;
        // Byte 20 of either hello lies in its random, which the key's proof and the session's
        // keys both cover.
        QTest::newRow("another key")
            << false << qint64{-1} << qint64{-1} << E::WrongKey << E::WrongKey << false;
        QTest::newRow("the guest's hello")
            << true << qint64{20} << qint64{-1} << E::WrongKey << E::WrongKey << false;
        QTest::newRow("the host's hello")
            << true << qint64{-1} << qint64{20} << E::Tampered << E::Tampered << false;
        QTest::newRow("the guest's first record")
            << true << qint64{handshake.Guest + 10} << qint64{-1} << E::Tampered << E::Tampered
            << false;
        QTest::newRow("the host's first record")
            << true << qint64{-1} << qint64{handshake.Host + 10} << E::Tampered << E::Tampered
            << true;
    }
    void aWrongKeyOrAChangedByteEndsBothEndsAndDeliversNothing() {
        QFETCH(bool, sameKey);
        QFETCH(qint64, flipUpAt);
        QFETCH(qint64, flipDownAt);
        QFETCH(TransportEnd, hostEnd);
        QFETCH(TransportEnd, guestEnd);
        QFETCH(bool, hostWrites);
        testing::RelayFaults faults;
        faults.FlipUpAt = flipUpAt;
        faults.FlipDownAt = flipDownAt;
        SealedPair pair(SecretOf(1), sameKey ? SecretOf(1) : SecretOf(2), faults);
        pair.Guest.Transport->Send("hello, with the code", FrameKind::Other);
        if (hostWrites) {
            connect(pair.Host.Transport, &SealedTransport::Opened,
                    [&] { pair.Host.Transport->Send("welcome", FrameKind::Other); });
        }
        QVERIFY(QTest::qWaitFor([&] { return pair.Host.Why && pair.Guest.Why; }, 5000));
        QCOMPARE(*pair.Host.Why, hostEnd);
        QCOMPARE(*pair.Guest.Why, guestEnd);
        // The host writes only what the path changes; the guest's hello is changed, or the
        // handshake failed, everywhere but where the host's own record is.
        QVERIFY(pair.Guest.Read.isEmpty());
        QCOMPARE(pair.Host.Read, hostWrites ? QByteArray("hello, with the code") : QByteArray());
    }

    void aHostsLinkBehindTheSealClosesWithANoticeAndIsGivenNoChangedFrame() {
        SealedHost host;
        QSignalSpy broken(host.Sockets.get(), &HostSockets::SealBroken);
        QVERIFY(host.Sockets->Listen(0));
        const QByteArray hello = Hello();
        // The guest's hello is its first sealed record; the change falls in its second, which
        // would fault the link as a second hello if it were ever handed on.
        testing::RelayFaults faults;
        faults.FlipUpAt = MeasureHandshake().Guest + (5 + hello.size() + 17) + 8;
        testing::FaultRelay relay(host.Sockets->Port(), 3);
        relay.SetFaults(faults);
        auto* socket = new QTcpSocket;
        socket->connectToHost(QHostAddress::LocalHost, relay.Port());
        QVERIFY(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; },
                                5000));
        QObject owner;
        End guest;
        guest.Take(new SealedTransport(new TcpTransport(socket, TransportLimits{}),
                                       ChannelRole::Guest, SecretOf(9), &owner));
        guest.Transport->Send(hello, FrameKind::Other);
        QVERIFY(QTest::qWaitFor([&] { return host.Link->State() == HostState::Joined; }, 5000));
        // What the joined guest's connection was given so far (the hello went to the door).
        const std::int64_t heard = host.Sockets->Connection().BytesIn();
        guest.Transport->Send(hello, FrameKind::Other);
        QVERIFY(QTest::qWaitFor([&] { return host.Notices.size() >= 2; }, 5000));
        QCOMPARE(host.Notices.front().Kind, NoticeKind::Joined);
        QCOMPARE(host.Notices.back().Kind, NoticeKind::Lost);
        QCOMPARE(host.Sockets->Connection().BytesIn(), heard);
        QCOMPARE(broken.count(), 1);
        QCOMPARE(broken.front().front().value<TransportEnd>(), TransportEnd::Tampered);
        QVERIFY(QTest::qWaitFor([&] { return guest.Why.has_value(); }, 5000));
    }
};

}  // namespace zoruka

QTEST_GUILESS_MAIN(zoruka::SealedTransportTest)
#include "sealed_transport_test.moc"
