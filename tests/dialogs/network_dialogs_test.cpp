// The Host and Join dialogs: what they ask for when their buttons are pressed, and what they
// show, inline, when told how it went.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>
#include <memory>

#include "dialogs/network_dialogs.h"
#include "tests/dialogs/dialog_test_support.h"

namespace zoruka::testing {
namespace {

// Checks the Host and Join dialogs from both ends: a click on Listen or Join must give one signal
// with the values of the boxes, and a call such as ShowWaiting or ShowProblem, made here in place
// of the network, must change the status text and what is enabled. A QSignalSpy is attached before
// the click and holds the signal's arguments in order. The dialogs are not shown; the tests read
// texts and enabled states, which do not depend on that. A click locks the widgets until a call
// that reports a failure opens them again.
QString StatusOf(const QWidget& dialog) {
    return Child<QLabel>(dialog, QStringLiteral("TxtStatus"))->text();
}

}  // namespace

class NetworkDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    // The last row has the computer at the lower side: a host plays in person, so the mouse is
    // offered in its place.
    void theHostAsksToListenWithAPersonsDevice_data() {
        QTest::addColumn<std::int32_t>("lowerDevice");
        QTest::addColumn<std::int32_t>("offered");
        QTest::newRow("mouse") << DeviceMouse << DeviceMouse;
        QTest::newRow("keyboard") << DeviceKeybd << DeviceKeybd;
        QTest::newRow("computer becomes the mouse") << DevicePaso << DeviceMouse;
    }
    void theHostAsksToListenWithAPersonsDevice() {
        QFETCH(std::int32_t, lowerDevice);
        QFETCH(std::int32_t, offered);
        TempSettings t;
        t.Settings.Device[0] = lowerDevice;
        HostDialog dialog(t.Settings, {50000, ""}, {QStringLiteral("127.0.0.1")});
        QSignalSpy asked(&dialog, &HostDialog::ListenAsked);
        QCOMPARE(Child<QSpinBox>(dialog, QStringLiteral("TxtPort"))->value(), 50000);
        // Differs from the 50000 the dialog began with, so the signal must carry what the box
        // holds now.
        Child<QSpinBox>(dialog, QStringLiteral("TxtPort"))->setValue(50001);
        Child<QCheckBox>(dialog, QStringLiteral("ChkEvenDelay"))->setChecked(true);
        Child<QPushButton>(dialog, QStringLiteral("CmdListen"))->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).at(0).toInt(), 50001);
        QCOMPARE(asked.at(0).at(1).value<std::int32_t>(), offered);
        QCOMPARE(asked.at(0).at(2).toBool(), true);
        // Nothing can be changed while the port is being opened.
        QVERIFY(!Child<QSpinBox>(dialog, QStringLiteral("TxtPort"))->isEnabled());
        QVERIFY(!Child<QPushButton>(dialog, QStringLiteral("CmdListen"))->isEnabled());
    }

    void theHostShowsItsCodeAndWhatWentWrongInline() {
        TempSettings t;
        HostDialog dialog(t.Settings, {}, {QStringLiteral("127.0.0.1"), QStringLiteral("::1")});
        QCOMPARE(Child<QPlainTextEdit>(dialog, QStringLiteral("TxtAddresses"))->toPlainText(),
                 QStringLiteral("127.0.0.1\n::1"));
        Child<QPushButton>(dialog, QStringLiteral("CmdListen"))->click();

        dialog.ShowPortUnusable(QStringLiteral("The bound address is already in use"));
        QCOMPARE(StatusOf(dialog),
                 QStringLiteral("ポートが使えません: The bound address is already in use"));
        QVERIFY(Child<QPushButton>(dialog, QStringLiteral("CmdListen"))->isEnabled());

        // click does nothing on a disabled button, so this second try works because
        // ShowPortUnusable has enabled Listen again.
        Child<QPushButton>(dialog, QStringLiteral("CmdListen"))->click();
        // The code is a number and is padded to six digits for show: 42917 becomes 042917, split
        // as 042 917.
        dialog.ShowWaiting(42917);
        auto* code = Child<QLabel>(dialog, QStringLiteral("TxtCode"));
        QCOMPARE(code->text(), QStringLiteral("042 917"));
        // Said digit by digit, as a player reads it to a friend.
        QCOMPARE(code->accessibleName(), QStringLiteral("参加番号 0 4 2 9 1 7"));
        QVERIFY(code->font().pointSizeF() > 2 * dialog.font().pointSizeF());
        QCOMPARE(StatusOf(dialog), QStringLiteral("参加を待っています…"));
        QVERIFY(!Child<QRadioButton>(dialog, QStringLiteral("SelMouse"))->isEnabled());

        // Too many wrong codes end the waiting: dashes take the code's place and Listen can be
        // pressed again.
        dialog.ShowTooManyWrongCodes();
        QCOMPARE(code->text(), QStringLiteral("––– –––"));
        QVERIFY(Child<QPushButton>(dialog, QStringLiteral("CmdListen"))->isEnabled());
    }

    void theHostShowsTheRulesToBePlayed() {
        TempSettings t;
        t.Settings.Skill = 2;
        t.Settings.Joker = FlagOn;
        t.Settings.Joint = FlagOff;
        t.Settings.Whole = FlagOn;
        t.Settings.Candy = FlagOff;
        t.Settings.Count = FlagOff;
        HostDialog dialog(t.Settings, {}, {});
        // The level comes first, then the rules that are on; Joint, Candy and Count are off and
        // leave no words. The empty address list gives a sentence in place of a blank box.
        QCOMPARE(Child<QLabel>(dialog, QStringLiteral("TxtRules"))->text(),
                 QStringLiteral("レベル：すごいよ　ジョーカも使う、場札も全て出す"));
        QCOMPARE(Child<QPlainTextEdit>(dialog, QStringLiteral("TxtAddresses"))->toPlainText(),
                 QStringLiteral("ネットワークにつながっていません"));
    }

    void theGuestAsksToJoinWithASixDigitCode() {
        TempSettings t;
        t.Settings.Device[0] = DeviceKeybd;
        JoinDialog dialog(t.Settings, {50123, "[::1]"});
        QSignalSpy asked(&dialog, &JoinDialog::JoinAsked);
        auto* address = Child<QLineEdit>(dialog, QStringLiteral("TxtAddress"));
        auto* code = Child<QLineEdit>(dialog, QStringLiteral("TxtCode"));
        QCOMPARE(address->text(), QStringLiteral("[::1]"));
        QCOMPARE(Child<QSpinBox>(dialog, QStringLiteral("TxtPort"))->value(), 50123);

        // Only digits go in, six at most; fewer are told inline.
        QTest::keyClicks(code, QStringLiteral("4a29b17"));
        QCOMPARE(code->text(), QStringLiteral("42917"));
        Child<QPushButton>(dialog, QStringLiteral("CmdJoin"))->click();
        // The letters a and b are dropped, which leaves five digits, so Join must give no signal.
        QCOMPARE(asked.size(), 0);
        QCOMPARE(StatusOf(dialog), QStringLiteral("6けたの参加番号を入れてください"));

        code->setText(QStringLiteral("042917"));
        address->setText(QStringLiteral("  host.example "));
        Child<QPushButton>(dialog, QStringLiteral("CmdJoin"))->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("host.example"));
        QCOMPARE(asked.at(0).at(1).toInt(), 50123);
        // The length is judged on the text: 042917 has six characters and passes, while the number
        // sent is 42917, with its leading zero gone.
        QCOMPARE(asked.at(0).at(2).toInt(), 42917);
        QCOMPARE(asked.at(0).at(3).value<std::int32_t>(), DeviceKeybd);
        QVERIFY(!address->isEnabled());
    }

    // JoinProblem travels through the table as an int and is cast back in the test. The row for
    // versions is the one whose text uses the two version numbers.
    void theGuestIsToldEachProblemInline_data() {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("text");
        QTest::newRow("bad address")
            << int(JoinProblem::BadAddress) << "アドレスが正しくありません";
        QTest::newRow("could not connect")
            << int(JoinProblem::CouldNotConnect) << "接続できませんでした";
        QTest::newRow("wrong code") << int(JoinProblem::WrongCode) << "番号がちがいます";
        QTest::newRow("busy") << int(JoinProblem::Busy) << "対戦中です";
        QTest::newRow("versions") << int(JoinProblem::VersionsDiffer)
                                  << "バージョンが違います（ホスト 2.1、こちら 2.0）";
        QTest::newRow("lost") << int(JoinProblem::Lost) << "相手との接続が切れました";
    }
    void theGuestIsToldEachProblemInline() {
        QFETCH(int, problem);
        QFETCH(QString, text);
        TempSettings t;
        JoinDialog dialog(t.Settings, {DefaultPort, "127.0.0.1"});
        // A full code is needed, or the click would stop at the request for six digits and the
        // dialog would not be joining.
        Child<QLineEdit>(dialog, QStringLiteral("TxtCode"))->setText(QStringLiteral("123456"));
        Child<QPushButton>(dialog, QStringLiteral("CmdJoin"))->click();
        dialog.ShowConnecting();
        QCOMPARE(StatusOf(dialog), QStringLiteral("接続しています…"));
        // The host's version comes first and this program's second, so {2, 1} and {2, 0} read as
        // ホスト 2.1、こちら 2.0.
        dialog.ShowProblem(static_cast<JoinProblem>(problem), {2, 1}, {2, 0});
        QCOMPARE(StatusOf(dialog), text);
        QCOMPARE(Child<QLabel>(dialog, QStringLiteral("TxtStatus"))->accessibleName(), text);
        // The player may try again at once.
        QVERIFY(Child<QPushButton>(dialog, QStringLiteral("CmdJoin"))->isEnabled());
        QVERIFY(Child<QLineEdit>(dialog, QStringLiteral("TxtAddress"))->isEnabled());
    }
};

}  // namespace zoruka::testing

// Makes a main with a QApplication, which the widgets need, and runs the private slots.
QTEST_MAIN(zoruka::testing::NetworkDialogsTest)
#include "network_dialogs_test.moc"
