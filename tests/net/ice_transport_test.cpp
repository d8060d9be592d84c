// Two ICE transports on 127.0.0.1 with host candidates only: bytes cross both ways, in order,
// whichever side learns of the other first and whatever was written before a pair answered; a
// large write crosses whole through the stream's back-pressure; a parting word reaches the peer
// before the close; a sealed transport rides the stream, the guest's side told to the host in a
// reply's text; the router's mapping of the agent's port is offered; and the transport tells when
// this program's event loop cannot run an agent.

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <algorithm>
#include <memory>
#include <optional>

#include "net/nice_ice_transport.h"
#include "net/sealed_transport.h"

Q_DECLARE_METATYPE(zoruka::TransportEnd)

namespace zoruka {
namespace {

// Gathering and checks on loopback take milliseconds; this only bounds a fault.
constexpr int WaitMs = 5000;

IceOptions LoopbackOptions() {
    IceOptions options;
    options.LocalAddresses = {QHostAddress(QHostAddress::LocalHost)};
    return options;
}

// One end: its transport, what it was given, and how it ended.
struct End {
    QPointer<ByteTransport> Transport;
    QByteArray Read;
    std::optional<TransportEnd> Why;

    void Take(ByteTransport* transport) {
        Transport = transport;
        QObject::connect(transport, &ByteTransport::Ended, [this](TransportEnd why) { Why = why; });
    }
    void Listen() {
        Transport->SetSink([this](std::span<const std::uint8_t> bytes) {
            Read.append(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<qsizetype>(bytes.size()));
            return true;
        });
    }
};

struct IcePair {
    explicit IcePair(const IceOptions& options = LoopbackOptions())
        : Host(new NiceIceTransport(ChannelRole::Host, options)),
          Guest(new NiceIceTransport(ChannelRole::Guest, options)) {
        HostEnd.Take(Host.get());
        GuestEnd.Take(Guest.get());
    }

    // Both sides' candidates, once each has gathered them.
    bool Gather() {
        QSignalSpy hostGathered(Host.get(), &IceTransport::Gathered);
        QSignalSpy guestGathered(Guest.get(), &IceTransport::Gathered);
        return (hostGathered.count() > 0 || hostGathered.wait(WaitMs)) &&
               (guestGathered.count() > 0 || guestGathered.wait(WaitMs));
    }
    static void Tell(const IceTransport& from, IceTransport& to) {
        to.SetRemote(from.LocalOffer());
    }

    std::unique_ptr<IceTransport> Host;
    std::unique_ptr<IceTransport> Guest;
    End HostEnd;
    End GuestEnd;
};

}  // namespace

class IceTransportTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        qRegisterMetaType<TransportEnd>();
        QVERIFY2(NiceIceTransport::LoopRunsGlib() || qEnvironmentVariableIsSet("QT_NO_GLIB"),
                 "this test's event loop should run GLib's main context");
    }

    void gathersWhatThePeerNeeds() {
        IcePair pair;
        QVERIFY(pair.Gather());
        const IceOffer offer = pair.Host->LocalOffer();
        // What a reply or an invitation can carry as it is.
        QVERIFY(IsValidIceOffer(offer));
        QVERIFY(offer.Credentials != pair.Guest->LocalOffer().Credentials);
        QCOMPARE(offer.Candidates.size(), std::size_t{1});
        const IceCandidate& candidate = offer.Candidates[0];
        QCOMPARE(candidate.Kind, IceCandidateKind::Host);
        QCOMPARE(candidate.Endpoint.Family, 4);
        QCOMPARE(candidate.Endpoint.Address[0], std::uint8_t{127});
        QCOMPARE(candidate.Endpoint.Address[3], std::uint8_t{1});
        QCOMPARE(pair.Host->Path(), IcePath::None);
    }

    // The port the router is asked to pass on is the one the agent takes, and the router's
    // outside address goes into the offer beside the host's own.
    void offersTheRoutersMappingOfItsPort() {
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
        const std::uint16_t port = probe.localPort();
        probe.close();
        IceOptions options = LoopbackOptions();
        options.LocalPort = port;
        NiceIceTransport host(ChannelRole::Host, options);
        QSignalSpy gathered(&host, &IceTransport::Gathered);
        QVERIFY(gathered.wait(WaitMs));
        InvitationEndpoint outside;
        outside.Address = {198, 51, 100, 7};
        outside.Port = 61000;
        host.SetRouterMapping(outside);
        const IceOffer offer = host.LocalOffer();
        QVERIFY(IsValidIceOffer(offer));
        QCOMPARE(offer.Candidates.size(), std::size_t{2});
        const auto kind = [&](IceCandidateKind wanted) {
            const auto found =
                std::find_if(offer.Candidates.begin(), offer.Candidates.end(),
                             [&](const IceCandidate& each) { return each.Kind == wanted; });
            return found != offer.Candidates.end() ? *found : IceCandidate{};
        };
        QCOMPARE(kind(IceCandidateKind::ServerReflexive).Endpoint, outside);
        QCOMPARE(kind(IceCandidateKind::Host).Endpoint.Port, port);
    }

    void carriesBytesBothWays_data() {
        QTest::addColumn<bool>("hostLearnsFirst");
        QTest::addColumn<bool>("guestLearnsFirst");
        QTest::addColumn<bool>("firstTalksAlone");
        QTest::newRow("both at once") << true << true << false;
        // As the invitation goes: the guest's checks reach a host that does not know it yet.
        QTest::newRow("the guest first") << false << true << false;
        // The host's checks are answered before the guest knows of it: the host is connected
        // and talks at once, and the guest keeps those bytes although no pair of its own has
        // answered yet.
        QTest::newRow("the host first, talking") << true << false << true;
    }

    void carriesBytesBothWays() {
        QFETCH(bool, hostLearnsFirst);
        QFETCH(bool, guestLearnsFirst);
        QFETCH(bool, firstTalksAlone);
        IcePair pair;
        QVERIFY(pair.Gather());
        // Written before either side knows the other.
        pair.Host->Send("host, early; ", FrameKind::Other);
        pair.Guest->Send("guest, early; ", FrameKind::Other);
        QVERIFY(!pair.Host->IsConnected() && !pair.Guest->IsConnected());
        QCOMPARE(pair.Host->Backlog(), 13);

        IceTransport& first = hostLearnsFirst ? *pair.Host : *pair.Guest;
        IceTransport& second = hostLearnsFirst ? *pair.Guest : *pair.Host;
        IcePair::Tell(second, first);
        if (hostLearnsFirst != guestLearnsFirst) {
            if (firstTalksAlone) {
                QSignalSpy firstConnected(&first, &IceTransport::Connected);
                QVERIFY(firstConnected.wait(WaitMs));
                QVERIFY(!second.IsConnected());
                first.Send("first, alone; ", FrameKind::Other);
            }
            // The first side's checks and bytes reach the second side before it knows of it.
            QTest::qWait(100);
        }
        IcePair::Tell(first, second);
        // The sinks come late: nothing that arrived before is lost.
        QTRY_VERIFY_WITH_TIMEOUT(pair.Host->IsConnected() && pair.Guest->IsConnected(), WaitMs);
        pair.HostEnd.Listen();
        pair.GuestEnd.Listen();
        pair.Host->Send("host, later", FrameKind::Picture);
        pair.Guest->Send("guest, later", FrameKind::Other);

        const QByteArray alone = firstTalksAlone ? QByteArray("first, alone; ") : QByteArray();
        const QByteArray toGuest =
            "host, early; " + (hostLearnsFirst ? alone : QByteArray()) + "host, later";
        const QByteArray toHost =
            "guest, early; " + (hostLearnsFirst ? QByteArray() : alone) + "guest, later";
        QTRY_COMPARE_WITH_TIMEOUT(pair.GuestEnd.Read, toGuest, WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(pair.HostEnd.Read, toHost, WaitMs);
        QCOMPARE(pair.Host->Path(), IcePath::Direct);
        QCOMPARE(pair.Guest->Path(), IcePath::Direct);
        QVERIFY(pair.Host->PeerText().startsWith(QStringLiteral("127.0.0.1:")));
        QCOMPARE(pair.Host->Backlog(), 0);
        QVERIFY(!pair.HostEnd.Why && !pair.GuestEnd.Why);
    }

    void carriesALargeWriteWhole() {
        IceOptions options = LoopbackOptions();
        options.Limits.MaxHeldBytes = std::int64_t{2} * 1024 * 1024;
        options.Limits.BacklogBytes = options.Limits.MaxHeldBytes;
        IcePair pair(options);
        QVERIFY(pair.Gather());
        IcePair::Tell(*pair.Guest, *pair.Host);
        IcePair::Tell(*pair.Host, *pair.Guest);
        pair.GuestEnd.Listen();
        QTRY_VERIFY_WITH_TIMEOUT(pair.Host->IsConnected(), WaitMs);
        // More than the stream takes at once: the rest waits for it to drain.
        QByteArray large(std::int64_t{1024} * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < large.size(); ++i) {
            large[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
        }
        pair.Host->Send(large, FrameKind::Other);
        QVERIFY(pair.Host->Backlog() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(pair.GuestEnd.Read.size(), large.size(), WaitMs);
        QVERIFY(pair.GuestEnd.Read == large);
        QTRY_COMPARE_WITH_TIMEOUT(pair.Host->Backlog(), 0, WaitMs);
        QVERIFY(!pair.HostEnd.Why);
    }

    void sendsAPartingWordBeforeTheClose() {
        IcePair pair;
        QVERIFY(pair.Gather());
        IcePair::Tell(*pair.Guest, *pair.Host);
        IcePair::Tell(*pair.Host, *pair.Guest);
        pair.GuestEnd.Listen();
        QTRY_VERIFY_WITH_TIMEOUT(pair.Host->IsConnected() && pair.Guest->IsConnected(), WaitMs);
        // Larger than one datagram: the stream still holds most of it when the agent is let go.
        const QByteArray parting = QByteArray("goodbye ").repeated(2048);
        pair.Host->Send(parting, FrameKind::Other);
        pair.Host->Close();
        QCOMPARE(pair.HostEnd.Why, TransportEnd::ClosedHere);
        QVERIFY(!pair.Host->IsOpen());
        // The owner lets go at once, as it does on Ended; the word still goes out.
        pair.Host.reset();
        QTRY_COMPARE_WITH_TIMEOUT(pair.GuestEnd.Read.size(), parting.size(), WaitMs);
        QVERIFY(pair.GuestEnd.Read == parting);
    }

    void carriesASealedStream() {
        IcePair pair;
        QVERIFY(pair.Gather());
        MatchSecret secret;
        secret.Bytes.fill(0x5a);
        // The guest's seal says its hello at once, long before a pair answers.
        End hostSealed;
        End guestSealed;
        hostSealed.Take(new SealedTransport(pair.Host.release(), ChannelRole::Host, secret));
        guestSealed.Take(new SealedTransport(pair.Guest.release(), ChannelRole::Guest, secret));
        const std::unique_ptr<ByteTransport> hostOwner(hostSealed.Transport.data());
        const std::unique_ptr<ByteTransport> guestOwner(guestSealed.Transport.data());
        hostSealed.Listen();
        guestSealed.Listen();
        guestSealed.Transport->Send("hello from the guest", FrameKind::Other);
        hostSealed.Transport->Send("welcome", FrameKind::Other);
        auto* hostIce = hostOwner->findChild<IceTransport*>();
        auto* guestIce = guestOwner->findChild<IceTransport*>();
        QVERIFY(hostIce != nullptr && guestIce != nullptr);
        IcePair::Tell(*hostIce, *guestIce);
        // The guest's side reaches the host as the reply's text.
        const DecodedReply reply = DecodeReply(EncodeReply({guestIce->LocalOffer()}));
        QCOMPARE(reply.Problem, InvitationProblem::None);
        hostIce->SetRemote(reply.Value.Ice);
        QTRY_COMPARE_WITH_TIMEOUT(hostSealed.Read, QByteArray("hello from the guest"), WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(guestSealed.Read, QByteArray("welcome"), WaitMs);
        QVERIFY(!hostSealed.Why && !guestSealed.Why);
    }

    void tellsWhenTheLoopCannotRunAnAgent() {
        // Run twice by ctest: on Qt's GLib loop, and with QT_NO_GLIB=1 on Qt's own.
        NiceIceTransport transport(ChannelRole::Host, LoopbackOptions());
        End end;
        end.Take(&transport);
        QSignalSpy gathered(&transport, &IceTransport::Gathered);
        if (qEnvironmentVariableIsSet("QT_NO_GLIB")) {
            QVERIFY(!NiceIceTransport::LoopRunsGlib());
            QVERIFY(!end.Why);  // told on the loop's next round, once the owner listens
            QTRY_COMPARE_WITH_TIMEOUT(end.Why, TransportEnd::LoopWithoutGlib, WaitMs);
            QVERIFY(!transport.IsOpen());
            QCOMPARE(gathered.count(), 0);
        } else {
            QVERIFY(gathered.wait(WaitMs));
            QVERIFY(!end.Why);
        }
    }
};

}  // namespace zoruka

QTEST_GUILESS_MAIN(zoruka::IceTransportTest)
#include "ice_transport_test.moc"
