// The Host and Join dialogs and their internet counterparts in both languages: every caption
// fits its place, each step and each failure too.

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/interface_translators.h"
#include "dialogs/network_dialogs.h"

namespace zoruka {
namespace {

// Every caption drawn on one line is as wide as its text, at the dialog's type.
void ExpectCaptionsFit(const QWidget& dialog) {
    // QVERIFY2 returns from the function it stands in, here the lambda alone, so a caption that is
    // too wide is reported and the loops below go on to measure the rest.
    auto fits = [](const QWidget& control, const QString& text, int room) {
        const int needed = QFontMetrics(control.font()).horizontalAdvance(text);
        QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1: \"%2\" needs %3 of %4 pixels")
                                                .arg(control.objectName(), text)
                                                .arg(needed)
                                                .arg(room)));
    };
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // Wrapped text breaks to fit the width, so its length on one line says nothing;
        // ExpectWrappedTextFits checks its height instead.
        if (!label->wordWrap()) {
            fits(*label, label->text(), label->width());
        }
    }
    // The box or dot and the gap after it take about the type's height.
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // Room kept for what is drawn beside the text: with type 16 pixels high, a check box or
        // radio button loses 16 + 8 = 24, so one 200 wide leaves 176 for its caption. A push
        // button has no mark and loses 12.
        const int mark = qobject_cast<const QPushButton*>(button) != nullptr
                             ? 12
                             : QFontMetrics(button->font()).height() + 8;
        // The '&' before a shortcut letter is not drawn, so "&Host" is measured as "Host".
        fits(*button, button->text().remove(QLatin1Char('&')), button->width() - mark);
    }
}

// Every caption that wraps fits its place in height.
void ExpectWrappedTextFits(const QWidget& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->wordWrap()) {
            // Asks how high the text becomes at the label's present width; an exact fit passes.
            // Here a failure leaves the whole function, so only the first label that is too low is
            // reported.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(QStringLiteral("%1: %2").arg(label->objectName(), label->text())));
        }
    }
}

}  // namespace

class NetworkDialogCaptionsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // for each row.
    void everyCaptionFitsInEitherLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Japanese") << false;
        QTest::newRow("English") << true;
    }
    void everyCaptionFitsInEitherLanguage() {
        QFETCH(bool, english);
        // Declared ahead of the dialogs so that it outlives them: locals are destroyed in reverse
        // order.
        const InterfaceTranslators translators(english ? InterfaceLanguage::English
                                                       : InterfaceLanguage::Japanese);
        QVERIFY(translators.Loaded());
        QTemporaryDir folder;
        struct {
            GameSettings Settings = InitialSettings();
        } t;
        // The path lies in a temporary folder, which is removed when the test ends, so the
        // player's own settings file is not involved.
        t.Settings.IniPath = folder.filePath(QStringLiteral("ZORUKA.INI")).toStdString();
        t.Settings.Joker = FlagOn;
        t.Settings.Joint = FlagOn;
        t.Settings.Whole = FlagOn;
        t.Settings.Candy = FlagOn;
        t.Settings.Count = FlagOn;
        HostDialog host(t.Settings, {}, {QStringLiteral("127.0.0.1")});
        // The problem is put on show before measuring, so its text is measured with the fixed
        // captions.
        host.ShowPortUnusable(QStringLiteral("The bound address is already in use"));
        ExpectCaptionsFit(host);
        JoinDialog join(t.Settings, {});
        join.ShowProblem(JoinProblem::VersionsDiffer, {2, 1}, {2, 0});
        ExpectCaptionsFit(join);
        ExpectWrappedTextFits(host);

        // Every step done with the longest detail it may show, and the longest failures.
        InternetHostDialog internetHost(t.Settings);
        // The list with the router step is the longer one, five lines; hosting without the router
        // shows four.
        internetHost.ShowSteps({HostingStep::Listening, HostingStep::AskingRouter,
                                HostingStep::CheckingAddress, HostingStep::WritingInvitation,
                                HostingStep::Waiting});
        internetHost.ShowStepDone(HostingStep::Listening, QStringLiteral("65535"));
        internetHost.ShowStepDone(HostingStep::AskingRouter, QStringLiteral("NAT-PMP"));
        // The widest IPv4 endpoint, 21 characters: four three-digit numbers and the highest port.
        internetHost.ShowStepDone(HostingStep::CheckingAddress,
                                  QStringLiteral("255.255.255.255:65535"));
        internetHost.ShowStepDone(HostingStep::WritingInvitation, QString());
        internetHost.ShowStepStarted(HostingStep::Waiting);
        ExpectCaptionsFit(internetHost);
        // One dialog serves both failures, so the step is set under way again before each and the
        // captions are measured after each.
        for (const HostingFailure why : {HostingFailure::NotPublic, HostingFailure::Refused}) {
            internetHost.ShowStepStarted(HostingStep::CheckingAddress);
            internetHost.ShowFailure(why, QStringLiteral("501 Action Failed"));
            ExpectCaptionsFit(internetHost);
            ExpectWrappedTextFits(internetHost);
        }
        InvitationJoinDialog invitationJoin(t.Settings);
        invitationJoin.ShowSteps({JoiningStep::ReadingInvitation, JoiningStep::Connecting,
                                  JoiningStep::Sealing, JoiningStep::Greeting});
        invitationJoin.ShowStepDone(JoiningStep::ReadingInvitation, QString());
        invitationJoin.ShowStepDone(JoiningStep::Connecting,
                                    QStringLiteral("255.255.255.255:65535"));
        invitationJoin.ShowStepStarted(JoiningStep::Sealing);
        ExpectCaptionsFit(invitationJoin);
        // Each failure is measured before the next is shown on the same dialog.
        for (const JoiningFailure why :
             {JoiningFailure::OtherVersion, JoiningFailure::NotAnInvitation,
              JoiningFailure::Damaged, JoiningFailure::WrongKey, JoiningFailure::NotSealed}) {
            invitationJoin.ShowFailure(why, QStringLiteral("255"));
            ExpectCaptionsFit(invitationJoin);
            ExpectWrappedTextFits(invitationJoin);
        }
        // Proves that the row's language took effect: the fit checks alone would also pass if both
        // rows showed the same language.
        QCOMPARE(host.windowTitle(), english ? QStringLiteral("Host a Network Match")
                                             : QStringLiteral("ネット対戦をひらく"));
    }
};

}  // namespace zoruka

QTEST_MAIN(zoruka::NetworkDialogCaptionsTest)
#include "network_dialog_captions_test.moc"
