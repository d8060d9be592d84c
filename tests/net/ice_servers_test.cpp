// The player's servers resolved for an ICE agent without stopping the loop: addresses as they
// are, a name through the machine's own hosts file, and blanks left unset. Only names the
// machine answers itself are looked up: a test sends no query off the machine.

#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "net/ice_servers.h"

Q_DECLARE_METATYPE(zoruka::IceServers)

namespace zoruka {

class IceServersTest : public QObject {
    Q_OBJECT

  private slots:
    void resolvesAddressesAndLocalNames_data() {
        QTest::addColumn<QString>("stun");
        QTest::addColumn<QString>("turn");
        QTest::addColumn<QString>("stunAddress");
        QTest::addColumn<QString>("turnAddress");
        QTest::newRow("blank") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("addresses") << "127.0.0.1"
                                   << "::1"
                                   << "127.0.0.1"
                                   << "::1";
        QTest::newRow("IPv6 in brackets") << ""
                                          << "[::1]"
                                          << ""
                                          << "::1";
        QTest::newRow("a name of the machine") << "localhost"
                                               << ""
                                               << "127.0.0.1"
                                               << "";
    }
    void resolvesAddressesAndLocalNames() {
        QFETCH(QString, stun);
        QFETCH(QString, turn);
        QFETCH(QString, stunAddress);
        QFETCH(QString, turnAddress);
        InternetSettings settings;
        settings.StunServer = stun.toStdString();
        settings.StunPort = 3479;
        settings.TurnServer = turn.toStdString();
        settings.TurnPort = 5349;
        settings.TurnUser = "member";
        settings.TurnPassword = "pw";
        IceServerLookup lookup(settings);
        std::optional<IceServers> resolved;
        connect(&lookup, &IceServerLookup::Resolved,
                [&](const IceServers& servers) { resolved = servers; });
        // Nothing is told before the owner could connect.
        QVERIFY(!resolved);
        QTRY_VERIFY_WITH_TIMEOUT(resolved.has_value(), IceServerLookup::MostLookupMs);
        QCOMPARE(resolved->Stun,
                 stunAddress.isEmpty() ? QHostAddress() : QHostAddress(stunAddress));
        QCOMPARE(resolved->Turn,
                 turnAddress.isEmpty() ? QHostAddress() : QHostAddress(turnAddress));
        QCOMPARE(resolved->StunPort, 3479);
        QCOMPARE(resolved->TurnPort, 5349);
        QCOMPARE(resolved->TurnUser, QStringLiteral("member"));
        QCOMPARE(resolved->TurnPassword, QStringLiteral("pw"));
    }
};

}  // namespace zoruka

QTEST_MAIN(zoruka::IceServersTest)
#include "ice_servers_test.moc"
