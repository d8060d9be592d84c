// A host's link on a real listening port, met by hand-made peers on loopback (127.0.0.1 and
// ::1): a hello a byte at a time is welcomed, a peer that says nothing is closed at its first
// bytes' deadline, garbage and a web browser's request are closed at once with little read,
// a peer that vanishes mid-frame leaves the host listening, strangers who call again and
// again keep no guest out, a second guest hears it is busy, a guest that floods pings is
// closed for the flood, and the link is beaten only while it has a guest to watch.

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/recording_outside.h"
#include "engine/sources.h"
#include "link/frame_reader.h"
#include "link/host_link.h"
#include "link/messages.h"
#include "net/link_sockets.h"

namespace zoruka {
namespace {

constexpr std::uint32_t Code = 424242;

LinkTimings Quick() {
    LinkTimings t;
    t.PingEvery = 100;
    t.HelloWithin = 400;
    t.FirstBytesWithin = 200;
    t.WrongCodeDelay = 50;
    return t;
}

// A host machine without a window: the table, its outside and the link on its port.
struct Host {
    Host() {
        HostOptions options;
        options.Timings = Quick();
        options.Program = {2, 0};
        options.JoinCode = Code;
        Link = std::make_unique<HostLink>(MatchTable, Relay, LinkClock, options);
        Sockets = std::make_unique<HostSockets>(
            *Link, TransportLimits{},
            [this](const LinkNotice& notice) { Notices.push_back(notice); });
    }
    GameSettings Settings = InitialSettings();
    BoardScene Scene;
    SteadyTickSource Clock;
    SeededRandom Random{3};
    RecordingOutside Inner;
    RelayingOutside Relay{Inner};
    Table MatchTable{Settings, Scene, Clock, Random, Relay};
    SteadyTickSource LinkClock;
    std::unique_ptr<HostLink> Link;
    std::unique_ptr<HostSockets> Sockets;
    std::vector<LinkNotice> Notices;
};

QByteArray Bytes(const std::vector<std::uint8_t>& frame) {
    return {reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())};
}

QByteArray Hello(std::uint32_t code) {
    HelloMessage hello;
    hello.Program = {2, 0};
    hello.Code = code;
    return Bytes(EncodeGuestFrame(hello));
}

// The host's frames a peer has read so far, decoded.
std::vector<HostMessage> Decode(const QByteArray& bytes) {
    FrameReader reader(LongestHostFrame);
    std::vector<HostMessage> messages;
    std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       static_cast<std::size_t>(bytes.size()));
    while (!rest.empty() && reader.Fault() == LinkFault::None) {
        rest = rest.subspan(reader.Feed(rest));
        if (reader.FrameReady()) {
            messages.push_back(DecodeHostFrame(reader.TakeFrame()).Value);
        }
    }
    return messages;
}

template <typename Message>
bool Holds(const std::vector<HostMessage>& messages) {
    for (const HostMessage& message : messages) {
        if (std::holds_alternative<Message>(message)) {
            return true;
        }
    }
    return false;
}

// A peer on a plain socket, and everything it has read.
struct Peer {
    QTcpSocket Socket;
    QByteArray Read;
    explicit Peer(const QHostAddress& host, quint16 port) {
        QObject::connect(&Socket, &QTcpSocket::readyRead, [this] { Read += Socket.readAll(); });
        Socket.connectToHost(host, port);
    }
    bool Closed() const { return Socket.state() == QAbstractSocket::UnconnectedState; }
};

// A stranger who calls and says nothing, and calls again as soon as it is closed, up to a
// number of calls.
class SilentCaller {
  public:
    SilentCaller(const QHostAddress& host, quint16 port, int mostCalls)
        : host_(host), port_(port), mostCalls_(mostCalls) {
        QObject::connect(&socket_, &QTcpSocket::stateChanged,
                         [this](QAbstractSocket::SocketState state) {
                             if (state == QAbstractSocket::UnconnectedState) {
                                 QTimer::singleShot(0, &socket_, [this] { Call(); });
                             }
                         });
        Call();
    }
    int Calls() const { return calls_; }

  private:
    void Call() {
        if (calls_ < mostCalls_ && socket_.state() == QAbstractSocket::UnconnectedState) {
            ++calls_;
            socket_.connectToHost(host_, port_);
        }
    }

    QTcpSocket socket_;
    QHostAddress host_;
    quint16 port_;
    int mostCalls_;
    int calls_ = 0;
};

}  // namespace

class LinkSocketsTest : public QObject {
    Q_OBJECT

    static void Loopbacks() {
        QTest::addColumn<QString>("loopback");
        QTest::newRow("IPv4") << QStringLiteral("127.0.0.1");
        QTest::newRow("IPv6") << QStringLiteral("::1");
    }

    // The host on a free port, and the row's loopback address; false without IPv6.
    static bool Start(Host& host, QHostAddress& at) {
        QFETCH(QString, loopback);
        if (loopback == QStringLiteral("::1")) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHostIPv6, 0)) {
                return false;
            }
        }
        at = QHostAddress(loopback);
        return host.Sockets->Listen(0);
    }

  private slots:
    void aHelloWrittenAByteAtATimeIsWelcomed_data() { Loopbacks(); }
    void aHelloWrittenAByteAtATimeIsWelcomed() {
        Host host;
        QHostAddress at;
        if (!Start(host, at)) {
            QSKIP("this machine has no IPv6 loopback");
        }
        Peer guest(at, host.Sockets->Port());
        QVERIFY(guest.Socket.waitForConnected(2000));
        for (const char byte : Hello(Code)) {
            guest.Socket.write(&byte, 1);
            guest.Socket.flush();
            QTest::qWait(3);
        }
        QTRY_VERIFY(Holds<WelcomeMessage>(Decode(guest.Read)));
        QCOMPARE(host.Link->State(), HostState::Joined);
        // And it is pinged from then on.
        QTRY_VERIFY(Holds<PingMessage>(Decode(guest.Read)));
    }

    void aPeerThatSaysNothingIsClosedAtItsFirstBytesDeadline_data() { Loopbacks(); }
    void aPeerThatSaysNothingIsClosedAtItsFirstBytesDeadline() {
        Host host;
        QHostAddress at;
        if (!Start(host, at)) {
            QSKIP("this machine has no IPv6 loopback");
        }
        Peer silent(at, host.Sockets->Port());
        QVERIFY(silent.Socket.waitForConnected(2000));
        QTest::qWait(static_cast<int>(Quick().FirstBytesWithin / 2));
        QVERIFY(!silent.Closed());
        QTRY_VERIFY_WITH_TIMEOUT(silent.Closed(),
                                 static_cast<int>(Quick().FirstBytesWithin) + 1000);
        // The host waits for the next one, who may join.
        QTRY_COMPARE(host.Link->State(), HostState::Listening);
        Peer guest(at, host.Sockets->Port());
        QVERIFY(guest.Socket.waitForConnected(2000));
        guest.Socket.write(Hello(Code));
        QTRY_VERIFY(Holds<WelcomeMessage>(Decode(guest.Read)));
    }

    // Bytes that are no frame of ours are refused at their first two bytes: a megabyte of
    // garbage and a web browser's request are closed at once, with little of them read.
    void whatIsNoFrameIsClosedAtOnce_data() {
        QTest::addColumn<QString>("loopback");
        QTest::addColumn<QByteArray>("sent");
        QByteArray garbage(1 << 20, '\0');
        for (qsizetype i = 0; i < garbage.size(); ++i) {
            garbage[i] = static_cast<char>(0x80 | (i * 37 % 128));
        }
        const QByteArray http("GET / HTTP/1.1\r\nHost: localhost\r\nAccept: */*\r\n\r\n");
        for (const char* loopback : {"127.0.0.1", "::1"}) {
            QTest::addRow("%s garbage", loopback) << QString::fromLatin1(loopback) << garbage;
            QTest::addRow("%s http", loopback) << QString::fromLatin1(loopback) << http;
        }
    }
    void whatIsNoFrameIsClosedAtOnce() {
        QFETCH(QByteArray, sent);
        Host host;
        QHostAddress at;
        if (!Start(host, at)) {
            QSKIP("this machine has no IPv6 loopback");
        }
        Peer stranger(at, host.Sockets->Port());
        QVERIFY(stranger.Socket.waitForConnected(2000));
        stranger.Socket.write(sent);
        QTRY_VERIFY_WITH_TIMEOUT(stranger.Closed(), 1000);
        QVERIFY(host.Sockets->Connection().BytesIn() <= 2 * TransportLimits{}.ReadBufferBytes);
        QTRY_COMPARE(host.Link->State(), HostState::Listening);
        QVERIFY(!Holds<WelcomeMessage>(Decode(stranger.Read)));
    }

    void aPeerVanishingMidFrameLeavesTheHostListening_data() { Loopbacks(); }
    void aPeerVanishingMidFrameLeavesTheHostListening() {
        Host host;
        QHostAddress at;
        if (!Start(host, at)) {
            QSKIP("this machine has no IPv6 loopback");
        }
        {
            Peer gone(at, host.Sockets->Port());
            QVERIFY(gone.Socket.waitForConnected(2000));
            gone.Socket.write(Hello(Code).left(7));
            gone.Socket.flush();
            QTRY_COMPARE(host.Link->Door().Callers(), std::size_t{1});
            gone.Socket.abort();
        }
        QTRY_COMPARE(host.Link->State(), HostState::Listening);
        Peer guest(at, host.Sockets->Port());
        QVERIFY(guest.Socket.waitForConnected(2000));
        guest.Socket.write(Hello(Code));
        QTRY_VERIFY(Holds<WelcomeMessage>(Decode(guest.Read)));
    }

    // A guest of another protocol is refused, told the host's program version so that its
    // player can read which one the host has.
    void aHelloOfAnotherProtocolIsRefusedWithTheHostsVersion() {
        Host host;
        QVERIFY(host.Sockets->Listen(0));
        Peer other(QHostAddress::LocalHost, host.Sockets->Port());
        QVERIFY(other.Socket.waitForConnected(2000));
        HelloMessage hello;
        hello.Protocol = ProtocolVersion + 1;
        hello.Program = {3, 0};
        hello.Code = Code;
        other.Socket.write(Bytes(EncodeGuestFrame(hello)));
        QTRY_VERIFY_WITH_TIMEOUT(other.Closed(), 2000);
        const std::vector<HostMessage> told = Decode(other.Read);
        QCOMPARE(told.size(), std::size_t{1});
        const auto& refusal = std::get<RefusalMessage>(told.front());
        QCOMPARE(refusal.Reason, RefusalReason::Version);
        QCOMPARE(refusal.Program, (ProgramVersion{2, 0}));
        QTRY_COMPARE(host.Link->State(), HostState::Listening);
    }

    // While one guest plays, the next caller is told the host is busy and closed; the one
    // who plays goes on being pinged.
    void aSecondGuestHearsBusy_data() { Loopbacks(); }
    void aSecondGuestHearsBusy() {
        Host host;
        QHostAddress at;
        if (!Start(host, at)) {
            QSKIP("this machine has no IPv6 loopback");
        }
        Peer first(at, host.Sockets->Port());
        QVERIFY(first.Socket.waitForConnected(2000));
        first.Socket.write(Hello(Code));
        QTRY_VERIFY(Holds<WelcomeMessage>(Decode(first.Read)));
        Peer second(at, host.Sockets->Port());
        QVERIFY(second.Socket.waitForConnected(2000));
        second.Socket.write(Hello(Code));
        QTRY_VERIFY_WITH_TIMEOUT(second.Closed(), 2000);
        const std::vector<HostMessage> told = Decode(second.Read);
        QCOMPARE(told.size(), std::size_t{1});
        QCOMPARE(std::get<RefusalMessage>(told.front()).Reason, RefusalReason::Busy);
        first.Read.clear();
        QTRY_VERIFY(Holds<PingMessage>(Decode(first.Read)));
        QCOMPARE(host.Link->State(), HostState::Joined);
        QVERIFY(!first.Closed());
    }

    // Strangers who call again and again and say nothing keep no guest out: each time the
    // guest calls with the right code it is welcomed at once, and the host's player hears of
    // nobody but the guest.
    void strangersCallingAgainAndAgainKeepNoGuestOut() {
        Host host;
        QVERIFY(host.Sockets->Listen(0));
        std::vector<std::unique_ptr<SilentCaller>> strangers;
        for (int i = 0; i < 3; ++i) {
            strangers.push_back(
                std::make_unique<SilentCaller>(QHostAddress::LocalHost, host.Sockets->Port(), 100));
        }
        QTRY_VERIFY(host.Link->Door().Callers() == strangers.size());
        constexpr int visits = 5;
        for (int visit = 0; visit < visits; ++visit) {
            QTest::qWait(static_cast<int>(Quick().FirstBytesWithin / 2));
            Peer guest(QHostAddress::LocalHost, host.Sockets->Port());
            QTRY_VERIFY(guest.Socket.state() == QAbstractSocket::ConnectedState);
            guest.Socket.write(Hello(Code));
            QTRY_VERIFY_WITH_TIMEOUT(Holds<WelcomeMessage>(Decode(guest.Read)), 1000);
            QCOMPARE(host.Link->State(), HostState::Joined);
            guest.Socket.abort();
            QTRY_COMPARE(host.Link->State(), HostState::Listening);
        }
        for (const auto& stranger : strangers) {
            QVERIFY2(stranger->Calls() > 1, "the strangers called again meanwhile");
        }
        QTRY_VERIFY(host.Notices.size() == 2 * visits);
        for (const LinkNotice& notice : host.Notices) {
            QVERIFY(notice.Kind == NoticeKind::Joined || notice.Kind == NoticeKind::Lost);
        }
    }

    // Pings are frames like any other: a joined peer that floods them is closed for the
    // flood, and far from every one is answered.
    void aPeerFloodingPingsIsClosed() {
        Host host;
        QVERIFY(host.Sockets->Listen(0));
        Peer flooder(QHostAddress::LocalHost, host.Sockets->Port());
        QVERIFY(flooder.Socket.waitForConnected(2000));
        flooder.Socket.write(Hello(Code));
        QTRY_VERIFY(Holds<WelcomeMessage>(Decode(flooder.Read)));
        // A hundred pings every 10 ms, for two seconds at most.
        constexpr int bursts = 200;
        constexpr int pingsPerBurst = 100;
        QElapsedTimer spent;
        spent.start();
        int sent = 0;
        for (int burst = 0; burst < bursts && !flooder.Closed() && spent.elapsed() < 2000;
             ++burst) {
            QByteArray pings;
            for (int i = 0; i < pingsPerBurst; ++i) {
                pings += Bytes(EncodeGuestFrame(PingMessage{static_cast<std::uint32_t>(sent++)}));
            }
            flooder.Socket.write(pings);
            QTest::qWait(10);
        }
        QTRY_VERIFY_WITH_TIMEOUT(flooder.Closed(), 2000);
        const std::vector<HostMessage> told = Decode(flooder.Read);
        QVERIFY(!told.empty());
        QCOMPARE(std::get<ByeMessage>(told.back()).Reason, LinkFault::Flood);
        const auto pongs = std::count_if(told.begin(), told.end(), [](const HostMessage& m) {
            return std::holds_alternative<PongMessage>(m);
        });
        QVERIFY2(pongs < pingsPerBurst, "a flood is cut off, not answered");
        QTRY_COMPARE(host.Link->State(), HostState::Listening);
    }

    // A host that waits for a guest, or whose guest has left, has nothing to beat its link
    // for; a joined guest is watched, and pinged.
    // What the link says goes out in the same round of the event loop: a picture of a tick
    // reaches the guest while the host's loop does not run again.
    void aPictureLeavesWithinTheRoundThatDrewIt() {
        Host host;
        QVERIFY(host.Sockets->Listen(0));
        Peer guest(QHostAddress::LocalHost, host.Sockets->Port());
        QVERIFY(guest.Socket.waitForConnected(2000));
        guest.Socket.write(Hello(Code));
        QTRY_VERIFY(Holds<WelcomeMessage>(Decode(guest.Read)));
        QTRY_VERIFY(Holds<PictureMessage>(Decode(guest.Read)));
        const auto pictures = [&guest] {
            const std::vector<HostMessage> read = Decode(guest.Read);
            return std::count_if(read.begin(), read.end(), [](const HostMessage& message) {
                return std::holds_alternative<PictureMessage>(message);
            });
        };
        const auto before = pictures();
        host.Scene.SetVisible(FoulPic(0), true);
        host.Link->BoardChanged();
        // Only the guest's socket is waited on from here: the host's loop stands still.
        for (int wait = 0; wait < 10 && pictures() == before; ++wait) {
            guest.Socket.waitForReadyRead(100);
        }
        QCOMPARE(pictures(), before + 1);
    }

    void aLinkIsBeatenOnlyWhileItHasAGuest() {
        Host host;
        QVERIFY(host.Sockets->Listen(0));
        const LinkConnection& connection = host.Sockets->Connection();
        QTest::qWait(50);
        QVERIFY2(!connection.BeatAwaited(), "waiting for a guest");
        Peer guest(QHostAddress::LocalHost, host.Sockets->Port());
        QVERIFY(guest.Socket.waitForConnected(2000));
        guest.Socket.write(Hello(Code));
        QTRY_COMPARE(host.Link->State(), HostState::Joined);
        QVERIFY2(connection.BeatAwaited(), "joined");
        QTRY_VERIFY(Holds<PingMessage>(Decode(guest.Read)));
        guest.Socket.write(Bytes(EncodeGuestFrame(ByeMessage{})));
        QTRY_COMPARE(host.Link->State(), HostState::Listening);
        QTRY_VERIFY2(!connection.BeatAwaited(), "the guest has left");
    }
};

}  // namespace zoruka

QTEST_GUILESS_MAIN(zoruka::LinkSocketsTest)
#include "link_sockets_test.moc"
