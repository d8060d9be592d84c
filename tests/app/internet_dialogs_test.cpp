// The Internet Host and Invitation Join dialogs of two board windows in one process, on real
// sockets on loopback, with a router a test scripts (tests/support/stand_in_router.h): each
// step is shown as it goes and each failure is told inside the dialog, with the choices free
// again; a pasted invitation joins the host, the corner says the link is over the internet, and
// the router's port is closed when the host leaves and when the program ends.

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>
#include <memory>

#include "app/network_play.h"
#include "tests/support/stand_in_router.h"
#include "tests/support/window_fakes.h"

namespace zoruka {
namespace {

using testing::RouterAnswer;

LinkTimings Quick() {
    LinkTimings t;
    t.PingEvery = 100;
    t.HelloWithin = 2000;
    t.WrongCodeDelay = 50;
    return t;
}

constexpr ProgramVersion ThisVersion{2, 0};

// A port free now, for the host to open.
std::int32_t FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

// One player: a board window on fakes, with network play through stand-in internet parts.
struct Player {
    Player()
        : Board([](GameSettings& settings) {
              settings.Device[0] = DeviceMouse;
              settings.Network.Port = FreePort();
          }),
          Play(std::make_unique<NetworkPlay>(
              *Board.Window, Board.Fakes.Settings, Board.Fakes.Storage, Board.Fakes.BoxesInTurn,
              ThisVersion, Quick(), [this](std::string& /*problem*/) { return Services; })) {}

    QString Corner() const { return Board.Window->NetworkStatusCorner()->text(); }

    testing::StandInServices Parts;
    // The services network play finds; a test may take them away, as a missing module would.
    const InternetServices* Services = &Parts;
    testing::WindowOnFakes Board;
    std::unique_ptr<NetworkPlay> Play;
};

// The step lines of a dialog, top to bottom.
QStringList StepLines(const QWidget& dialog) {
    QStringList lines;
    for (int i = 0;; ++i) {
        const auto* line = dialog.findChild<QLabel*>(QStringLiteral("TxtStep%1").arg(i));
        if (line == nullptr) {
            return lines;
        }
        lines << line->text();
    }
}

QString Status(const QWidget& dialog) {
    return dialog.findChild<QLabel*>(QStringLiteral("TxtStatus"))->text();
}

QPushButton* Button(const QWidget& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

// A dialog's step lines as marks alone: "✓" done, "▶" under way, "✗" failed, "・" to come.
QString Marks(const QWidget& dialog) {
    QString marks;
    for (const QString& line : StepLines(dialog)) {
        marks += line.left(1);
    }
    return marks;
}

// The host's dialog open, hosting started as its player starts it, and its invitation.
InternetHostDialog* OpenHost(Player& host) {
    host.Play->HostOverInternet();
    auto* dialog = host.Board.Window->findChild<InternetHostDialog*>();
    Button(*dialog, "CmdHost")->click();
    return dialog;
}

class InternetDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void theHostDialogShowsEachStepAndFailure_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("told");
        QTest::newRow("the router maps the port") << int(RouterAnswer::Maps) << "✓✓✓✓▶"
                                                  << "";
        QTest::newRow("no router answers") << int(RouterAnswer::NoRouter) << "✓✗・・・"
                                           << "ルーターが答えませんでした";
        QTest::newRow("the router refuses") << int(RouterAnswer::Refused) << "✓✗・・・"
                                            << "501 Action Failed";
        QTest::newRow("carrier-grade NAT") << int(RouterAnswer::NotPublic) << "✓✓✗・・"
                                           << "インターネットからこのパソコンには届きません";
    }
    void theHostDialogShowsEachStepAndFailure() {
        QFETCH(int, answer);
        QFETCH(QString, marks);
        QFETCH(QString, told);
        Player host;
        host.Parts.Answer = static_cast<RouterAnswer>(answer);
        InternetHostDialog* dialog = OpenHost(host);
        QTRY_COMPARE(Marks(*dialog), marks);
        auto* invitation = dialog->findChild<QLineEdit*>(QStringLiteral("TxtInvitation"));
        if (told.isEmpty()) {
            QVERIFY(StepLines(*dialog)[2].contains(QStringLiteral("127.0.0.1")));
            const DecodedInvitation read = DecodeInvitation(invitation->text().toStdString());
            QCOMPARE(read.Problem, InvitationProblem::None);
            QCOMPARE(read.Value.Endpoints[0].Port, host.Play->ListeningPort());
            QCOMPARE(read.Value.JoinCode, host.Play->Host()->JoinCode());
            QVERIFY(host.Parts.Log->Open);
            QVERIFY(!Button(*dialog, "CmdHost")->isEnabled());
            Button(*dialog, "CmdCopy")->click();
            QCOMPARE(QGuiApplication::clipboard()->text(), invitation->text());
            QCOMPARE(host.Corner(), QStringLiteral("招待状を持つ相手を待っています"));
            // Cancel before anyone joined closes the router's port.
            dialog->reject();
            QVERIFY(!host.Parts.Log->Open);
            return;
        }
        QVERIFY2(Status(*dialog).contains(told), qPrintable(Status(*dialog)));
        QVERIFY(invitation->text().isEmpty());
        QVERIFY(!Button(*dialog, "CmdCopy")->isEnabled());
        // The player may try again at once.
        QVERIFY(Button(*dialog, "CmdHost")->isEnabled());
        QVERIFY(!host.Parts.Log->Open);
        QTRY_VERIFY(host.Play->Host() == nullptr);
        QVERIFY(host.Corner().isEmpty());
    }

    // Without the internet module neither side starts, and each dialog says so.
    void withoutTheInternetModuleEachDialogSaysSo() {
        Player host;
        host.Services = nullptr;
        InternetHostDialog* hostDialog = OpenHost(host);
        QVERIFY(Status(*hostDialog).contains(QStringLiteral("部品を読み込めませんでした")));
        QVERIFY(Button(*hostDialog, "CmdHost")->isEnabled());
        QVERIFY(host.Play->Host() == nullptr);
        Player guest;
        guest.Services = nullptr;
        guest.Play->JoinWithInvitation();
        auto* joinDialog = guest.Board.Window->findChild<InvitationJoinDialog*>();
        joinDialog->findChild<QLineEdit*>(QStringLiteral("TxtInvitation"))
            ->setText(QStringLiteral("ZRK1-AAAA"));
        Button(*joinDialog, "CmdJoin")->click();
        QVERIFY(Status(*joinDialog).contains(QStringLiteral("部品を読み込めませんでした")));
        QVERIFY(Button(*joinDialog, "CmdJoin")->isEnabled());
        QVERIFY(guest.Play->Guest() == nullptr);
    }

    void theChoiceOfTheRouterIsKept() {
        Player host;
        host.Play->HostOverInternet();
        auto* dialog = host.Board.Window->findChild<InternetHostDialog*>();
        auto* useRouter = dialog->findChild<QCheckBox*>(QStringLiteral("ChkUseRouter"));
        QVERIFY(useRouter->isChecked());
        useRouter->setChecked(false);
        Button(*dialog, "CmdHost")->click();
        // Without the router there is no step to ask it, and this machine has no public address.
        QTRY_VERIFY(Marks(*dialog).contains(QStringLiteral("✗")));
        QCOMPARE(StepLines(*dialog).size(), 4);
        QCOMPARE(host.Parts.Log->Maps, 0);
        const std::vector<GameSettings>& saved = host.Board.Fakes.Storage.SavedInternets;
        QCOMPARE(saved.size(), std::size_t{1});
        QVERIFY(!UseRouterOn(saved.back()));
        dialog->reject();
        host.Play->HostOverInternet();
        dialog = host.Board.Window->findChild<InternetHostDialog*>();
        QTRY_VERIFY(dialog != nullptr);
        QVERIFY(!dialog->findChild<QCheckBox*>(QStringLiteral("ChkUseRouter"))->isChecked());
    }

    // The router stops renewing the port in a match: the connection that stands goes on, and
    // the match with it.
    void aPortTheRouterDropsInAMatchLeavesTheMatchOn() {
        Player host;
        Player guest;
        InternetHostDialog* hostDialog = OpenHost(host);
        auto* invitationBox = hostDialog->findChild<QLineEdit*>(QStringLiteral("TxtInvitation"));
        QTRY_VERIFY(!invitationBox->text().isEmpty());
        QGuiApplication::clipboard()->setText(invitationBox->text());
        guest.Play->JoinWithInvitation();
        auto* dialog = guest.Board.Window->findChild<InvitationJoinDialog*>();
        Button(*dialog, "CmdPaste")->click();
        Button(*dialog, "CmdJoin")->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            host.Board.Window->Link() != nullptr && host.Play->Host()->State() == HostState::Joined,
            5000);
        host.Parts.Last->Lose();
        QTest::qWait(100);
        QVERIFY(host.Board.Window->Link() != nullptr);
        QVERIFY(guest.Board.Window->Link() != nullptr);
        QVERIFY(host.Board.Fakes.Boxes.Shown.empty());
    }

    void theJoinDialogShowsEachStepAndFailure_data() {
        QTest::addColumn<QString>("paste");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("told");
        QTest::newRow("the host's invitation") << "invitation"
                                               << ""
                                               << "";
        QTest::newRow("one character changed") << "changed"
                                               << "✗・・・"
                                               << "こわれています";
        QTest::newRow("another version") << "ZRK2-AAAAAAAA"
                                         << "✗・・・"
                                         << "別のバージョン";
        QTest::newRow("a message, not an invitation") << "see you at eight"
                                                      << "✗・・・"
                                                      << "招待状ではありません";
        QTest::newRow("another hosting's key") << "other key"
                                               << "✓✓✗・"
                                               << "鍵が合いません";
        QTest::newRow("the host is gone") << "gone"
                                          << "✓✗・・"
                                          << "ホストが答えません";
    }
    void theJoinDialogShowsEachStepAndFailure() {
        QFETCH(QString, paste);
        QFETCH(QString, marks);
        QFETCH(QString, told);
        Player host;
        Player guest;
        // The dialog goes as it closes.
        const QPointer<InternetHostDialog> hostDialog = OpenHost(host);
        auto* invitationBox = hostDialog->findChild<QLineEdit*>(QStringLiteral("TxtInvitation"));
        QTRY_VERIFY(!invitationBox->text().isEmpty());
        const std::string text = invitationBox->text().toStdString();
        Invitation invitation = DecodeInvitation(text).Value;
        QString pasted = paste;
        if (paste == QLatin1String("invitation")) {
            pasted = QString::fromStdString(text);
        } else if (paste == QLatin1String("changed")) {
            std::string changed = text;
            changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
            pasted = QString::fromStdString(changed);
        } else if (paste == QLatin1String("other key")) {
            invitation.Secret.Bytes[5] ^= 0x10;
            pasted = QString::fromStdString(EncodeInvitation(invitation));
        } else if (paste == QLatin1String("gone")) {
            pasted = QString::fromStdString(text);
            host.Play->LeaveMatch();
            QTRY_VERIFY(host.Play->Host() == nullptr);
        }

        // The player copies the invitation from a message and pastes it into the dialog.
        QGuiApplication::clipboard()->setText(pasted);
        guest.Play->JoinWithInvitation();
        QPointer<InvitationJoinDialog> dialog =
            guest.Board.Window->findChild<InvitationJoinDialog*>();
        Button(*dialog, "CmdPaste")->click();
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("TxtInvitation"))->text(), pasted);
        Button(*dialog, "CmdJoin")->click();
        if (told.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(guest.Board.Window->Link() != nullptr, 5000);
            QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
            QTRY_VERIFY(hostDialog.isNull() || !hostDialog->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(
                guest.Corner().contains(QStringLiteral("インターネットで接続中")), 3000);
            QTRY_VERIFY_WITH_TIMEOUT(
                host.Corner().contains(QStringLiteral("インターネットで接続中")), 3000);
            // An internet join leaves the address of the last local join as it was.
            QVERIFY(guest.Board.Fakes.Storage.SavedNetworks.empty());
            // Leave closes the router's port; the end of the program closes one too.
            QVERIFY(host.Parts.Log->Open);
            host.Play->LeaveMatch();
            QVERIFY(!host.Parts.Log->Open);
            QTRY_COMPARE(host.Parts.Log->Alive, 0);
            Player again;
            OpenHost(again);
            QTRY_VERIFY(again.Parts.Log->Open);
            again.Play.reset();
            QCOMPARE(again.Parts.Log->Alive, 0);
            QVERIFY(!again.Parts.Log->Open);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(Marks(*dialog), marks, 5000);
        QVERIFY2(Status(*dialog).contains(told), qPrintable(Status(*dialog)));
        QVERIFY(Button(*dialog, "CmdJoin")->isEnabled());
        QTRY_VERIFY(guest.Play->Guest() == nullptr);
        QVERIFY(guest.Board.Window->Link() == nullptr);
        QVERIFY(guest.Corner().isEmpty());
    }
};

}  // namespace
}  // namespace zoruka

QTEST_MAIN(zoruka::InternetDialogsTest)
#include "internet_dialogs_test.moc"
