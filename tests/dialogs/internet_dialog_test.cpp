// The internet settings, opened from the Options dialog and filled in as a person would: what OK
// saves (the password only in its own file of the player's alone), what it refuses to save and
// says why, what Cancel leaves, and a refused password file told in the dialog.

#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "dialogs/internet_dialog.h"
#include "dialogs/options_dialog.h"
#include "tests/dialogs/dialog_test_support.h"

namespace zoruka::testing {
namespace {

// Fills in the internet settings dialog through its named boxes and buttons, then compares the
// settings record in memory, the settings file and the password's own file. InternetFiles puts the
// password's file into the temporary folder, and Reloaded reads what was saved into a copy of the
// record. Typed text goes through OK into the record and the files, or stops at a message in
// TxtStatus with nothing stored. Widgets are found by object name, so renaming one in the dialog
// breaks the tests here.
struct InternetFiles : TempSettings {
    InternetFiles() {
        Settings.TurnPasswordPath =
            Dir.filePath(QStringLiteral("zoruka/turn-password")).toStdString();
    }
    // What the next start of the program would read.
    InternetSettings Reloaded() const {
        // The copy brings TurnPasswordPath along, which the load needs to find the password, and
        // leaves Settings itself untouched for comparison.
        GameSettings loaded = Settings;
        LoadInternet(loaded);
        return loaded.Internet;
    }
};

// Replaces what the box holds: insert deletes the selected text first, so an empty text clears the
// box. The row for a relay without a user relies on that.
void Type(const QWidget& dialog, const char* name, const QString& text) {
    auto* box = Child<QLineEdit>(dialog, QLatin1String(name));
    box->selectAll();
    // As an input method gives it: keyClicks takes Latin-1 only.
    box->insert(text);
}

void Click(const QWidget& dialog, const char* name) {
    QTest::mouseClick(Child<QAbstractButton>(dialog, QLatin1String(name)), Qt::LeftButton);
}

QString Status(const QWidget& dialog) {
    return Child<QLabel>(dialog, QStringLiteral("TxtStatus"))->text();
}

}  // namespace

class InternetDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void opensFromOptionsWithBlankServers() {
        InternetFiles files;
        OptionsDialog options(files.Settings, files.Storage, files.Random);
        options.show();
        bool seen = false;
        // The handler must be in place before CmdInternet is clicked: by the time the click
        // returns, the dialog is expected to have been opened, looked at and cancelled.
        WhenModalOpens(
            [&](QWidget& dialog) {
                seen = true;
                for (const char* name :
                     {"TxtStunServer", "TxtTurnServer", "TxtTurnUser", "TxtTurnPassword"}) {
                    QCOMPARE(Child<QLineEdit>(dialog, QLatin1String(name))->text(), QString());
                }
                QCOMPARE(Child<QSpinBox>(dialog, QStringLiteral("TxtStunPort"))->value(), 3478);
                QVERIFY(Child<QCheckBox>(dialog, QStringLiteral("ChkUseRouter"))->isChecked());
                QCOMPARE(Child<QLineEdit>(dialog, QStringLiteral("TxtTurnPassword"))->echoMode(),
                         QLineEdit::Password);
                Click(dialog, "CmdCancel");
            },
            &options);
        Click(options, "CmdInternet");
        QVERIFY(seen);
        QCOMPARE(files.FileText(), QByteArray());
    }

    void okaySavesTheServersAndThePasswordApart() {
        InternetFiles files;
        InternetDialog dialog(files.Settings, files.Storage);
        dialog.show();
        // The box starts ticked, so one click clears it and FlagOff is what must be saved.
        Click(dialog, "ChkUseRouter");
        Type(dialog, "TxtStunServer", QStringLiteral("stun.club.example"));
        Type(dialog, "TxtTurnServer", QStringLiteral("[2001:db8::7]"));
        Child<QSpinBox>(dialog, QStringLiteral("TxtTurnPort"))->setValue(5349);
        Type(dialog, "TxtTurnUser", QStringLiteral("member"));
        Type(dialog, "TxtTurnPassword", QStringLiteral("s3cret!"));
        Click(dialog, "CmdOkay");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        const InternetSettings saved = files.Reloaded();
        // The file and the record must agree; the values are then compared one by one, since both
        // could agree on a wrong one.
        QCOMPARE(saved, files.Settings.Internet);
        QCOMPARE(saved.UseRouter, FlagOff);
        QCOMPARE(saved.StunServer, std::string("stun.club.example"));
        QCOMPARE(saved.TurnServer, std::string("[2001:db8::7]"));
        QCOMPARE(saved.TurnPort, 5349);
        QCOMPARE(saved.TurnUser, std::string("member"));
        QCOMPARE(saved.TurnPassword, std::string("s3cret!"));
        // The password came back through Reloaded yet does not stand in the settings file, so it
        // was read from TurnPasswordPath.
        QVERIFY(!files.FileText().contains("s3cret"));
        struct stat info {};
        QCOMPARE(::stat(files.Settings.TurnPasswordPath.c_str(), &info), 0);
        // The mask drops the file type and keeps the permission bits: a plain file's 0100600 gives
        // 0600, read and write for the owner and nothing for group or others.
        QCOMPARE(info.st_mode & 0777U, 0600U);
    }

    // Columns: the box to spoil, the text put into it, and a piece of the message that must
    // appear. The named box must also get the focus.
    void okayRefusesWhatNoServerCouldBeGiven_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("a blank in a server") << "TxtStunServer"
                                             << "stun club"
                                             << "英数字";
        QTest::newRow("a path for a server") << "TxtTurnServer"
                                             << "/etc/hosts"
                                             << "英数字";
        QTest::newRow("a blank in the user") << "TxtTurnUser"
                                             << "two words"
                                             << "空白";
        QTest::newRow("kana in the password") << "TxtTurnPassword"
                                              << "あいう"
                                              << "空白";
        QTest::newRow("a relay without a user") << "TxtTurnUser"
                                                << ""
                                                << "ユーザー名とパスワードも";
    }
    void okayRefusesWhatNoServerCouldBeGiven() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, said);
        InternetFiles files;
        InternetDialog dialog(files.Settings, files.Storage);
        dialog.show();
        // A complete relay goes in first, so the row's box is the one thing wrong when OK is
        // pressed.
        Type(dialog, "TxtTurnServer", QStringLiteral("relay.example"));
        Type(dialog, "TxtTurnUser", QStringLiteral("member"));
        Type(dialog, "TxtTurnPassword", QStringLiteral("pw"));
        Type(dialog, box.toLatin1().constData(), text);
        Click(dialog, "CmdOkay");
        QVERIFY(dialog.isVisible());
        QVERIFY2(Status(dialog).contains(said), qPrintable(Status(dialog)));
        // A window's focusWidget tells which child would get the keys even when the window is not
        // active.
        QCOMPARE(dialog.focusWidget(), Child<QWidget>(dialog, box));
        QCOMPARE(files.Settings.Internet, InternetSettings());
        QCOMPARE(files.FileText(), QByteArray());
    }

    void cancelKeepsEverything() {
        InternetFiles files;
        files.Settings.Internet.StunServer = "before.example";
        InternetDialog dialog(files.Settings, files.Storage);
        dialog.show();
        Type(dialog, "TxtStunServer", QStringLiteral("after.example"));
        Click(dialog, "CmdCancel");
        QCOMPARE(files.Settings.Internet.StunServer, std::string("before.example"));
        QCOMPARE(files.FileText(), QByteArray());
    }

    void aRefusedPasswordFileIsToldAndKeptUntilReplaced() {
        InternetFiles files;
        files.Settings.Internet.TurnServer = "relay.example";
        files.Settings.Internet.TurnUser = "member";
        files.Settings.Internet.TurnPassword = "old";
        files.Storage.SaveInternet(files.Settings);
        // SaveInternet has to come first, since chmod needs the file to exist, and Load after it,
        // since Load judges the mode. 0644 lets group and others read, which gives OpenToOthers.
        QCOMPARE(::chmod(files.Settings.TurnPasswordPath.c_str(), 0644), 0);
        files.Storage.Load(files.Settings);
        QCOMPARE(files.Settings.Internet.TurnPasswordProblem, PrivateFileProblem::OpenToOthers);

        InternetDialog dialog(files.Settings, files.Storage);
        dialog.show();
        QVERIFY2(Status(dialog).contains(QStringLiteral("使いませんでした")),
                 qPrintable(Status(dialog)));
        QCOMPARE(dialog.focusWidget(), Child<QWidget>(dialog, "TxtTurnPassword"));
        Type(dialog, "TxtTurnPassword", QStringLiteral("fresh"));
        Click(dialog, "CmdOkay");
        QCOMPARE(files.Reloaded().TurnPassword, std::string("fresh"));
        // No problem is left, so OK has also given the file a mode that loading accepts, not
        // merely a new text.
        QCOMPARE(files.Reloaded().TurnPasswordProblem, PrivateFileProblem::None);
    }
};

}  // namespace zoruka::testing

QTEST_MAIN(zoruka::testing::InternetDialogTest)
#include "internet_dialog_test.moc"
