// The internet module as the game loads it: this test is linked as the game is, without any of
// the internet's libraries, and reaches the seal, the invitation and ICE only through the module
// it loads from the build tree. Until it does, none of those libraries is in the process; once
// it has, what the module makes works across it: its transports signal the program's own
// classes, and a sealed stream and an ICE pair carry bytes on loopback.

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/internet_module.h"
#include "net/tcp_transport.h"

Q_DECLARE_METATYPE(zoruka::TransportEnd)

namespace zoruka {
namespace {

// Loopback answers in milliseconds; this only bounds a fault.
constexpr int WaitMs = 5000;

// The libraries the module links, as the process maps them.
const std::vector<std::string>& InternetLibraries() {
    static const std::vector<std::string> libraries = {
        "/libssl.so", "/libcrypto.so", "/libminiupnpc.so", "/libnatpmp.so", "/libnice.so"};
    return libraries;
}

// Those of them this process has mapped.
QStringList MappedInternetLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("(no /proc/self/maps)")};
    }
    const QByteArray mapped = maps.readAll();
    QStringList found;
    for (const std::string& library : InternetLibraries()) {
        if (mapped.contains(library.c_str())) {
            found << QString::fromStdString(library);
        }
    }
    return found;
}

// One end: its transport, what it was given, and how it ended.
struct End {
    QPointer<ByteTransport> Transport;
    QByteArray Read;
    std::optional<TransportEnd> Why;

    void Take(ByteTransport* transport) {
        Transport = transport;
        QObject::connect(transport, &ByteTransport::Ended, [this](TransportEnd why) { Why = why; });
        transport->SetSink([this](std::span<const std::uint8_t> bytes) {
            Read.append(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<qsizetype>(bytes.size()));
            return true;
        });
    }
};

MatchSecret SecretOf(std::uint8_t fill) {
    MatchSecret secret;
    secret.Bytes.fill(fill);
    return secret;
}

}  // namespace

class InternetModuleTest : public QObject {
    Q_OBJECT

  private slots:
    void loadsTheInternetLibrariesOnlyWithTheModule();
    void readsItsOwnInvitation();
    void sealsAStreamWithTheMatchKey_data();
    void sealsAStreamWithTheMatchKey();
    void connectsAnIcePairOnLoopback();
    void tellsWhyAModuleCannotBeLoaded_data();
    void tellsWhyAModuleCannotBeLoaded();

  private:
    InternetModule module_{ZORUKA_INTERNET_MODULE};
};

// First of all: nothing before it has loaded the module.
void InternetModuleTest::loadsTheInternetLibrariesOnlyWithTheModule() {
    QCOMPARE(MappedInternetLibraries(), QStringList());
    QVERIFY2(module_.Services() != nullptr, module_.Problem().c_str());
    QCOMPARE(MappedInternetLibraries().size(), static_cast<qsizetype>(InternetLibraries().size()));
    QVERIFY(module_.Problem().empty());
}

void InternetModuleTest::readsItsOwnInvitation() {
    InternetServices* internet = module_.Services();
    QVERIFY(internet != nullptr);
    const std::optional<MatchSecret> secret = internet->DrawSecret();
    QVERIFY(secret.has_value());
    QVERIFY(*secret != internet->DrawSecret());
    Invitation invitation;
    invitation.Secret = *secret;
    invitation.JoinCode = 123456;
    invitation.Endpoints.push_back({4, {127, 0, 0, 1}, 47352});
    const std::string text = internet->EncodeInvitation(invitation);
    const DecodedInvitation decoded = internet->DecodeInvitation(text);
    QCOMPARE(decoded.Problem, InvitationProblem::None);
    QVERIFY(decoded.Value == invitation);
    std::string damaged = text;
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    QCOMPARE(internet->DecodeInvitation(damaged).Problem, InvitationProblem::Damaged);
}

void InternetModuleTest::sealsAStreamWithTheMatchKey_data() {
    QTest::addColumn<int>("guestKey");
    QTest::newRow("the match's key") << 9;
    QTest::newRow("another key") << 8;
}

// The sealed transports the module makes over the program's own TCP transports: bytes pass only
// under one key, and a wrong key ends both ends as such.
void InternetModuleTest::sealsAStreamWithTheMatchKey() {
    QFETCH(int, guestKey);
    InternetServices* internet = module_.Services();
    QVERIFY(internet != nullptr);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto* client = new QTcpSocket;
    client->connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, WaitMs));
    QObject owner;
    End host;
    End guest;
    guest.Take(internet->SealOver(new TcpTransport(client, TransportLimits{}), ChannelRole::Guest,
                                  SecretOf(static_cast<std::uint8_t>(guestKey)), &owner));
    host.Take(internet->SealOver(new TcpTransport(server.nextPendingConnection(), {}),
                                 ChannelRole::Host, SecretOf(9), &owner));
    guest.Transport->Send(QByteArrayLiteral("hello"), FrameKind::Other);
    if (guestKey == 9) {
        QTRY_COMPARE_WITH_TIMEOUT(host.Read, QByteArrayLiteral("hello"), WaitMs);
        QVERIFY(!host.Why && !guest.Why);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(host.Why && guest.Why, WaitMs);
        QCOMPARE(*host.Why, TransportEnd::WrongKey);
        QCOMPARE(*guest.Why, TransportEnd::WrongKey);
        QVERIFY(host.Read.isEmpty());
    }
}

// The module's ICE transports signal through the program's own IceTransport.
void InternetModuleTest::connectsAnIcePairOnLoopback() {
    InternetServices* internet = module_.Services();
    QVERIFY(internet != nullptr);
    QVERIFY2(internet->LoopRunsGlib(), "this test's event loop must run GLib's");
    IceOptions options;
    options.LocalAddresses = {QHostAddress(QHostAddress::LocalHost)};
    std::unique_ptr<IceTransport> hostIce(
        internet->MakeIceTransport(ChannelRole::Host, options, nullptr));
    std::unique_ptr<IceTransport> guestIce(
        internet->MakeIceTransport(ChannelRole::Guest, options, nullptr));
    QSignalSpy hostGathered(hostIce.get(), &IceTransport::Gathered);
    QSignalSpy guestGathered(guestIce.get(), &IceTransport::Gathered);
    QVERIFY(hostGathered.isValid() && guestGathered.isValid());
    QTRY_VERIFY_WITH_TIMEOUT(!hostGathered.isEmpty() && !guestGathered.isEmpty(), WaitMs);
    End host;
    End guest;
    host.Take(hostIce.get());
    guest.Take(guestIce.get());
    QSignalSpy hostConnected(hostIce.get(), &IceTransport::Connected);
    hostIce->SetRemote(guestIce->LocalOffer());
    guestIce->SetRemote(hostIce->LocalOffer());
    QTRY_VERIFY_WITH_TIMEOUT(hostIce->IsConnected() && guestIce->IsConnected(), WaitMs);
    QCOMPARE(hostConnected.size(), 1);
    QCOMPARE(hostIce->Path(), IcePath::Direct);
    guestIce->Send(QByteArrayLiteral("over ice"), FrameKind::Other);
    QTRY_COMPARE_WITH_TIMEOUT(host.Read, QByteArrayLiteral("over ice"), WaitMs);
}

void InternetModuleTest::tellsWhyAModuleCannotBeLoaded_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no such file") << QString() << QByteArray();
    QTest::newRow("not a library")
        << QStringLiteral("zoruka_internet.so") << QByteArrayLiteral("#!/bin/sh\necho damaged\n");
    QTest::newRow("a library without the entry")
        << QStringLiteral(ZORUKA_SOUND_MODULE) << QByteArray();
}

// Each call tries again, and tells why once more.
void InternetModuleTest::tellsWhyAModuleCannotBeLoaded() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("zoruka_internet.so"));
    if (!bytes.isEmpty()) {
        QFile written(path);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(bytes);
    } else if (!file.isEmpty()) {
        path = file;
    }
    InternetModule module(path.toStdString());
    for (int call = 0; call < 2; ++call) {
        QVERIFY(module.Services() == nullptr);
        QVERIFY(!module.Problem().empty());
    }
}

}  // namespace zoruka

QTEST_GUILESS_MAIN(zoruka::InternetModuleTest)
#include "internet_module_test.moc"
