// The sockets of a network match on loopback (127.0.0.1 and ::1): what arrives is handed on
// whole and in order, a refused or vanished peer ends the connection once, a connection
// beyond the held ones is told it is busy, and a link that does not drain keeps only the
// newest picture and is given up in the end.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <vector>

#include "net/own_addresses.h"
#include "net/tcp_host.h"
#include "net/tcp_join.h"
#include "net/tcp_transport.h"

Q_DECLARE_METATYPE(zoruka::TransportEnd)
Q_DECLARE_METATYPE(zoruka::JoinFailure)

namespace zoruka {
namespace {

bool HasIpv6Loopback() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHostIPv6, 0);
}

// Everything a transport was given, and how it ended.
struct Received {
    QByteArray Bytes;
    std::int64_t MostUnread = 0;
};

void Collect(TcpTransport& transport, Received& into, QTcpSocket* socket = nullptr) {
    transport.SetSink([&into, socket](std::span<const std::uint8_t> bytes) {
        into.Bytes.append(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
        if (socket != nullptr) {
            into.MostUnread = std::max<std::int64_t>(into.MostUnread, socket->bytesAvailable());
        }
        return true;
    });
}

// A loopback client on the system's socket calls, read only when asked.
class RawPeer {
  public:
    explicit RawPeer(quint16 port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        const int small = 2048;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    }
    ~RawPeer() { ::close(fd_); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return connected_; }
    QByteArray ReadWaiting() {
        QByteArray got;
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n <= 0) {
                return got;
            }
            got.append(chunk, n);
        }
    }

  private:
    int fd_;
    bool connected_ = false;
};

TransportLimits Shrunk() {
    TransportLimits limits;
    limits.UndrainedMs = 300;
    return limits;
}

}  // namespace

class TcpTransportTest : public QObject {
    Q_OBJECT

  private:
    // A host listening on a free port, and the loopback address of the row.
    struct Listening {
        std::unique_ptr<TcpHost> Host = std::make_unique<TcpHost>(Shrunk());
        std::vector<TcpTransport*> Arrived;
        QHostAddress Loopback;
    };

    bool StartHost(Listening& l) {
        QFETCH(QString, loopback);
        if (loopback == QStringLiteral("::1") && !HasIpv6Loopback()) {
            return false;
        }
        l.Loopback = QHostAddress(loopback);
        if (!l.Host->Listen(0)) {
            return false;
        }
        connect(l.Host.get(), &TcpHost::Arrived, this,
                [&l](TcpTransport* transport) { l.Arrived.push_back(transport); });
        return true;
    }

    static void Loopbacks() {
        QTest::addColumn<QString>("loopback");
        QTest::newRow("IPv4") << QStringLiteral("127.0.0.1");
        QTest::newRow("IPv6") << QStringLiteral("::1");
    }

  private slots:
    void initTestCase() {
        qRegisterMetaType<TransportEnd>();
        qRegisterMetaType<JoinFailure>();
    }

    void bothWaysArriveWholeAndCounted_data() { Loopbacks(); }
    void bothWaysArriveWholeAndCounted() {
        Listening l;
        if (!StartHost(l)) {
            QSKIP("this machine has no IPv6 loopback");
        }
        QFETCH(QString, loopback);
        TcpJoin join(Shrunk());
        QSignalSpy connected(&join, &TcpJoin::Connected);
        // The bracketed form a player types for an IPv6 address.
        join.Connect(
            loopback.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(loopback) : loopback,
            l.Host->Port(), 2000);
        QVERIFY(connected.wait(2000));
        auto* guest = connected.at(0).at(0).value<TcpTransport*>();
        QTRY_COMPARE(l.Arrived.size(), std::size_t{1});
        TcpTransport* host = l.Arrived.front();
        Received atHost;
        Received atGuest;
        Collect(*host, atHost);
        Collect(*guest, atGuest);

        const QByteArray hello("\x00\x03\x01\xab\xcd", 5);
        guest->Send(hello, FrameKind::Other);
        QByteArray picture(309, '\x44');
        host->Send(picture, FrameKind::Picture);
        QTRY_COMPARE(atHost.Bytes, hello);
        QTRY_COMPARE(atGuest.Bytes, picture);
        QCOMPARE(guest->BytesOut(), hello.size());
        QCOMPARE(host->BytesIn(), hello.size());
        QCOMPARE(host->BytesOut(), picture.size());
        QCOMPARE(guest->BytesIn(), picture.size());
        // The host reads its guest as a person types the address back.
        QVERIFY(host->PeerText().startsWith(
            loopback.contains(QLatin1Char(':')) ? QStringLiteral("[::1]:") : loopback + ':'));

        QSignalSpy hostEnded(host, &TcpTransport::Ended);
        guest->Close();
        QVERIFY(hostEnded.wait(2000));
        QCOMPARE(hostEnded.at(0).at(0).value<TransportEnd>(), TransportEnd::PeerClosed);
        QTRY_COMPARE(l.Host->HeldCount(), 0);
        guest->deleteLater();
    }

    // Written a byte at a time, and then a megabyte at once: every byte arrives in order, and
    // the socket never holds more than its read buffer unread.
    void everyByteArrivesInOrderWithTheReadBufferBounded_data() { Loopbacks(); }
    void everyByteArrivesInOrderWithTheReadBufferBounded() {
        Listening l;
        if (!StartHost(l)) {
            QSKIP("this machine has no IPv6 loopback");
        }
        QTcpSocket peer;
        peer.connectToHost(l.Loopback, l.Host->Port());
        QVERIFY(peer.waitForConnected(2000));
        QTRY_COMPARE(l.Arrived.size(), std::size_t{1});
        Received atHost;
        Collect(*l.Arrived.front(), atHost, l.Arrived.front()->findChild<QTcpSocket*>());
        QByteArray sent;
        for (int i = 0; i < 40; ++i) {
            const char byte = static_cast<char>(i * 7);
            sent.append(byte);
            peer.write(&byte, 1);
            peer.flush();
            QTest::qWait(1);
        }
        QByteArray bulk(1 << 20, '\0');
        for (qsizetype i = 0; i < bulk.size(); ++i) {
            bulk[i] = static_cast<char>(i * 31 % 251);
        }
        sent.append(bulk);
        peer.write(bulk);
        QTRY_COMPARE_WITH_TIMEOUT(atHost.Bytes.size(), sent.size(), 5000);
        QVERIFY(atHost.Bytes == sent);
        QVERIFY(atHost.MostUnread <= TransportLimits{}.ReadBufferBytes);
    }

    // A reader that refuses what arrives (garbage, or a web browser's request) ends the
    // connection at once: little more than the refused bytes is ever read.
    void refusedBytesCloseTheConnectionAtOnce_data() {
        QTest::addColumn<QString>("loopback");
        QTest::addColumn<QByteArray>("sent");
        QByteArray garbage(1 << 20, '\0');
        for (qsizetype i = 0; i < garbage.size(); ++i) {
            garbage[i] = static_cast<char>(i * 131 % 256);
        }
        const QByteArray http("GET / HTTP/1.1\r\nHost: localhost\r\n\r\n");
        for (const char* loopback : {"127.0.0.1", "::1"}) {
            QTest::addRow("%s garbage", loopback) << QString::fromLatin1(loopback) << garbage;
            QTest::addRow("%s http", loopback) << QString::fromLatin1(loopback) << http;
        }
    }
    void refusedBytesCloseTheConnectionAtOnce() {
        QFETCH(QByteArray, sent);
        Listening l;
        if (!StartHost(l)) {
            QSKIP("this machine has no IPv6 loopback");
        }
        QTcpSocket peer;
        peer.connectToHost(l.Loopback, l.Host->Port());
        QVERIFY(peer.waitForConnected(2000));
        QTRY_COMPARE(l.Arrived.size(), std::size_t{1});
        TcpTransport* host = l.Arrived.front();
        QSignalSpy ended(host, &TcpTransport::Ended);
        int calls = 0;
        // The first two bytes read as a length no frame may have.
        host->SetSink([&calls](std::span<const std::uint8_t>) {
            ++calls;
            return false;
        });
        host->Send(QByteArray("\x00\x02\x4f\x01", 4), FrameKind::Other);  // a parting word
        QSignalSpy peerGone(&peer, &QTcpSocket::disconnected);
        peer.write(sent);
        QVERIFY(ended.wait(2000));
        QCOMPARE(ended.at(0).at(0).value<TransportEnd>(), TransportEnd::Refused);
        QCOMPARE(calls, 1);
        QVERIFY(host->BytesIn() <= 2 * TransportLimits{}.ReadBufferBytes);
        QVERIFY(peerGone.wait(2000) || peer.state() == QAbstractSocket::UnconnectedState);
        QVERIFY(peer.readAll().startsWith(QByteArray("\x00\x02\x4f\x01", 4)));
        QTRY_COMPARE(l.Host->HeldCount(), 0);
    }

    // A peer that vanishes in the middle of a frame ends the connection once; its half frame
    // is all the reader ever got.
    void aPeerAbortingMidFrameEndsTheConnectionOnce_data() { Loopbacks(); }
    void aPeerAbortingMidFrameEndsTheConnectionOnce() {
        Listening l;
        if (!StartHost(l)) {
            QSKIP("this machine has no IPv6 loopback");
        }
        auto peer = std::make_unique<QTcpSocket>();
        peer->connectToHost(l.Loopback, l.Host->Port());
        QVERIFY(peer->waitForConnected(2000));
        QTRY_COMPARE(l.Arrived.size(), std::size_t{1});
        const QPointer<TcpTransport> host = l.Arrived.front();
        Received atHost;
        Collect(*host, atHost);
        QSignalSpy ended(host.data(), &TcpTransport::Ended);
        // What the transport does when its owner hears of the end, before the host lets it go.
        bool openAtEnd = true;
        std::int64_t sentAfterEnd = -1;
        connect(host.data(), &TcpTransport::Ended, this, [&host, &openAtEnd, &sentAfterEnd] {
            openAtEnd = host->IsOpen();
            host->Send(QByteArray("\x00\x01\x46", 3), FrameKind::Other);
            sentAfterEnd = host->BytesOut();
        });
        peer->write(QByteArray("\x00\x0d\x02\x00\x00", 5));
        peer->flush();
        QTRY_COMPARE(atHost.Bytes.size(), 5);
        peer->abort();
        QVERIFY(ended.wait(2000));
        QVERIFY(!openAtEnd);
        QCOMPARE(sentAfterEnd, 0);  // nothing goes out after the end
        // The host deletes the ended transport through the event loop, and it ends only once.
        QTRY_VERIFY(host.isNull());
        QCOMPARE(ended.size(), 1);
    }

    // With the guest and one caller held, a third caller hears "busy" and is closed; the two
    // held go on talking undisturbed.
    void aConnectionBeyondTheHeldOnesIsToldBusy_data() { Loopbacks(); }
    void aConnectionBeyondTheHeldOnesIsToldBusy() {
        Listening l;
        if (!StartHost(l)) {
            QSKIP("this machine has no IPv6 loopback");
        }
        const QByteArray busy("\x00\x06\x42\x03\x00\x01\x02\x00", 8);
        l.Host->SetBusyAnswer(busy);
        QTcpSocket first;
        QTcpSocket second;
        first.connectToHost(l.Loopback, l.Host->Port());
        second.connectToHost(l.Loopback, l.Host->Port());
        QVERIFY(first.waitForConnected(2000) && second.waitForConnected(2000));
        QTRY_COMPARE(l.Arrived.size(), std::size_t{2});
        Received atFirst;
        Collect(*l.Arrived.front(), atFirst);

        QTcpSocket third;
        QSignalSpy thirdGone(&third, &QTcpSocket::disconnected);
        third.connectToHost(l.Loopback, l.Host->Port());
        QVERIFY(third.waitForConnected(2000));
        QVERIFY(thirdGone.wait(2000));
        QCOMPARE(third.readAll(), busy);
        QCOMPARE(l.Arrived.size(), std::size_t{2});
        QCOMPARE(l.Host->HeldCount(), 2);

        first.write("still here");
        QTRY_COMPARE(atFirst.Bytes, QByteArray("still here"));
        l.Arrived.front()->Send("and so am I", FrameKind::Other);
        QByteArray answer;
        QTRY_VERIFY((answer += first.readAll()) == QByteArray("and so am I"));
    }

    // A frame flushed is with the system before the event loop runs again, so that a driver
    // that has sent a tick's picture needs no round of the loop of its own to write it; one
    // not flushed waits for that round.
    void aFlushedFrameLeavesBeforeTheEventLoopRuns_data() {
        QTest::addColumn<QString>("loopback");
        QTest::newRow("IPv4") << QStringLiteral("127.0.0.1");
    }
    void aFlushedFrameLeavesBeforeTheEventLoopRuns() {
        Listening l;
        QVERIFY(StartHost(l));
        RawPeer peer(l.Host->Port());
        QVERIFY(peer.Connected());
        QTRY_COMPARE(l.Arrived.size(), std::size_t{1});
        TcpTransport* host = l.Arrived.front();
        host->Send("a picture", FrameKind::Picture);
        QVERIFY(host->Backlog() > 0);
        host->Flush();
        QCOMPARE(host->Backlog(), 0);
        // Read from the system alone, the event loop never running meanwhile.
        QByteArray got;
        for (int wait = 0; wait < 1000 && got.size() < 9; ++wait) {
            got += peer.ReadWaiting();
            if (got.size() < 9) {
                ::usleep(1000);
            }
        }
        QCOMPARE(got, QByteArray("a picture"));
    }

    // A peer that stops reading: once a few KiB wait, only the newest picture is kept among
    // the effects, in the place of the one it replaced; when the peer reads again every effect
    // arrives in order. A backlog that never drains ends the link.
    void aBacklogKeepsOnlyTheNewestPicture() {
        Listening l;
        TransportLimits limits;
        limits.UndrainedMs = 1000;
        l.Host = std::make_unique<TcpHost>(limits);
        l.Loopback = QHostAddress::LocalHost;
        QVERIFY(l.Host->Listen(0));
        connect(l.Host.get(), &TcpHost::Arrived, this,
                [&l](TcpTransport* transport) { l.Arrived.push_back(transport); });
        // A peer whose reading the test holds back entirely: the system's own socket, with a
        // small receive buffer, read only when the test says.
        RawPeer peer(l.Host->Port());
        QVERIFY(peer.Connected());
        QTRY_COMPARE(l.Arrived.size(), std::size_t{1});
        TcpTransport* host = l.Arrived.front();
        host->findChild<QTcpSocket*>()->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption,
                                                        2048);
        Received unused;
        Collect(*host, unused);
        QSignalSpy ended(host, &TcpTransport::Ended);

        // Pictures of 300 bytes, numbered in their first byte, with an effect after every tenth.
        auto picture = [](int number) {
            QByteArray bytes(300, 'p');
            bytes[0] = static_cast<char>(number);
            return bytes;
        };
        auto effect = [](int number) {
            return QByteArray("\xfe\xfe") + static_cast<char>('A' + number) + '\xfe';
        };
        int effects = 0;
        for (int number = 0; number < 200; ++number) {
            host->Send(picture(number), FrameKind::Picture);
            if (number % 10 == 9) {
                host->Send(effect(effects++), FrameKind::Other);
            }
            QCoreApplication::processEvents();
        }
        QVERIFY(host->Backlog() > TransportLimits{}.BacklogBytes);
        QVERIFY(host->Backlog() < 200 * 300);

        // The peer reads again before the limit: all effects, in order, and the last picture.
        QByteArray got;
        for (int wait = 0; wait < 300 && !got.endsWith(effect(effects - 1)); ++wait) {
            QTest::qWait(10);
            got += peer.ReadWaiting();
        }
        QCOMPARE(got.count(picture(199)), 1);
        QVERIFY(got.size() < 200 * 300);
        QCOMPARE(ended.size(), 0);
        qsizetype from = 0;
        for (int number = 0; number < effects; ++number) {
            const qsizetype at = got.indexOf(effect(number), from);
            QVERIFY2(at >= from, qPrintable(QStringLiteral("effect %1 missing").arg(number)));
            from = at + 4;
        }
        QTest::qWait(limits.UndrainedMs + 100);
        QCOMPARE(ended.size(), 0);

        // Now it stops for good, while pictures keep coming every 10 ms.
        for (int number = 0; number < 400 && ended.isEmpty(); ++number) {
            host->Send(picture(number % 200), FrameKind::Picture);
            QTest::qWait(10);
        }
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).value<TransportEnd>(), TransportEnd::Undrained);
    }

    void joinFailuresAreTold_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<zoruka::JoinFailure>("failure");
        QTest::newRow("not an address")
            << QStringLiteral("not an address!") << JoinFailure::BadAddress;
        QTest::newRow("unbalanced bracket") << QStringLiteral("[::1") << JoinFailure::BadAddress;
        QTest::newRow("IPv4 in brackets")
            << QStringLiteral("[127.0.0.1]") << JoinFailure::BadAddress;
        QTest::newRow("nobody listens IPv4") << QStringLiteral("127.0.0.1") << JoinFailure::Refused;
    }
    void joinFailuresAreTold() {
        QFETCH(QString, address);
        QFETCH(JoinFailure, failure);
        // A port just given up, which nobody listens on.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        TcpJoin join(Shrunk());
        QSignalSpy failed(&join, &TcpJoin::Failed);
        QSignalSpy connected(&join, &TcpJoin::Connected);
        join.Connect(address, port, 2000);
        QVERIFY(failed.wait(3000));
        QCOMPARE(failed.at(0).at(0).value<JoinFailure>(), failure);
        QCOMPARE(connected.size(), 0);
        QVERIFY(!join.IsConnecting());
    }

    // A host that accepts and then says nothing is the joiner's business (the hello
    // deadline); a connect that is never answered is given up at the timeout. A listening
    // socket with a full queue never answers.
    void aConnectThatIsNeverAnsweredTimesOut() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        silent.setMaxPendingConnections(0);
        silent.pauseAccepting();
        std::vector<std::unique_ptr<QTcpSocket>> fillers;
        // Fill the backlog, which the system sizes small for an unaccepting socket.
        for (int i = 0; i < 300; ++i) {
            auto filler = std::make_unique<QTcpSocket>();
            filler->connectToHost(QHostAddress::LocalHost, silent.serverPort());
            fillers.push_back(std::move(filler));
        }
        QTest::qWait(200);
        TcpJoin join(Shrunk());
        QSignalSpy failed(&join, &TcpJoin::Failed);
        QSignalSpy connected(&join, &TcpJoin::Connected);
        join.Connect(QStringLiteral("127.0.0.1"), silent.serverPort(), 300);
        QVERIFY(failed.wait(3000) || !connected.isEmpty());
        if (!connected.isEmpty()) {
            QSKIP("the system accepted the connection into its queue");
        }
        QCOMPARE(failed.at(0).at(0).value<JoinFailure>(), JoinFailure::TimedOut);
    }

    void addressesOfThisMachineComeIpv4First() {
        // Values only, which no socket reaches: the ordering drops loopback addresses, so it is
        // given addresses of the ranges kept for documentation.
        const QList<QHostAddress> given = {
            QHostAddress(QStringLiteral("fe80::1%eth0")),
            QHostAddress(QStringLiteral("::1")),
            QHostAddress(QStringLiteral("2001:db8::5")),
            QHostAddress(QStringLiteral("127.0.0.1")),
            QHostAddress(QStringLiteral("198.51.100.7")),
            QHostAddress(QStringLiteral("fd00::7")),
            QHostAddress(QStringLiteral("198.51.100.7")),
            QHostAddress(QStringLiteral("203.0.113.9")),
        };
        QCOMPARE(OrderAddresses(given), QStringList({"198.51.100.7", "203.0.113.9", "2001:db8::5",
                                                     "fd00::7", "fe80::1%eth0"}));
        for (const QString& own : OwnAddresses()) {
            QVERIFY(!QHostAddress(own).isLoopback());
        }
    }
};

}  // namespace zoruka

QTEST_GUILESS_MAIN(zoruka::TcpTransportTest)
#include "tcp_transport_test.moc"
