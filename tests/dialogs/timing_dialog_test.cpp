// The timing dialog: what the boxes show, how typed text is read on OK, and the ways out
// that change nothing.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/timing_dialog.h"
#include "tests/dialogs/dialog_test_support.h"

namespace zoruka::testing {
namespace {

// Shows a TimingDialog without running it modally, so each test can type and click step by step
// and then look at the dialog's result, the settings in memory and the file behind them. The boxes
// form a grid of four timings by three levels, found by names such as TxtFoul(1). An accepted
// dialog must change memory and file alike, a rejected one neither. Every test makes its own
// TempSettings, so none depends on another having run.
QLineEdit* Box(const QWidget& dialog, const char* name, int level) {
    return Child<QLineEdit>(dialog, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(level));
}

// Replaces the text by key presses, as a player would, instead of setting it directly. Without
// selecting all first, the new text would join the old "1000". An empty text sends no further keys
// and leaves the box empty.
void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Covers the four timings that have a box; the other values of an entry are not compared.
void CompareTimes(const GameSettings& actual, const GameSettings& expected) {
    for (std::size_t level = 0; level < 3; ++level) {
        QCOMPARE(actual.Times[level].Paso, expected.Times[level].Paso);
        QCOMPARE(actual.Times[level].Open, expected.Times[level].Open);
        QCOMPARE(actual.Times[level].Foul, expected.Times[level].Foul);
        QCOMPARE(actual.Times[level].Lock, expected.Times[level].Lock);
    }
}

// Keeps the order of the file, so that lines taken before and after a save can be compared by
// index. Trimming drops a carriage return that splitting at the line feed leaves behind.
QList<QByteArray> TimerLines(const QByteArray& file) {
    QList<QByteArray> lines;
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith("Timer")) {
            lines.append(line.trimmed());
        }
    }
    return lines;
}

}  // namespace

class TimingDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheTimingsAndTheLevel();
    void okReadsEachBoxAsANumber_data();
    void okReadsEachBoxAsANumber();
    void okWithoutChangesRewritesEveryRecord();
    void leavingWithoutOkChangesNothing_data();
    void leavingWithoutOkChangesNothing();
};

void TimingDialogTest::showsTheTimingsAndTheLevel() {
    TempSettings temp;
    temp.Settings.Skill = 1;
    // Level 2 gets a negative number, zero and the largest int, to show that the boxes print each
    // as it is; levels 0 and 1 keep the initial timings.
    temp.Settings.Times[2] = {-5, 0, 2147483647, 12, 0, 0};
    TimingDialog dialog(temp.Settings, temp.Storage, temp.Random);
    // Needed for the level marks below: isVisible is false for a child as long as its window is
    // not shown.
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("タイマ"));
    QCOMPARE(dialog.size(), QSize(382, 231));
    for (int level = 0; level < 2; ++level) {
        QCOMPARE(Box(dialog, "TxtPaso", level)->text(), QStringLiteral("1000"));
        QCOMPARE(Box(dialog, "TxtOpen", level)->text(), QStringLiteral("1000"));
        QCOMPARE(Box(dialog, "TxtFoul", level)->text(), QStringLiteral("1000"));
        QCOMPARE(Box(dialog, "TxtLock", level)->text(), QStringLiteral("3000"));
    }
    QCOMPARE(Box(dialog, "TxtPaso", 2)->text(), QStringLiteral("-5"));
    QCOMPARE(Box(dialog, "TxtOpen", 2)->text(), QStringLiteral("0"));
    QCOMPARE(Box(dialog, "TxtFoul", 2)->text(), QStringLiteral("2147483647"));
    QCOMPARE(Box(dialog, "TxtLock", 2)->text(), QStringLiteral("12"));
    QVERIFY(Box(dialog, "TxtLock", 2)->alignment() & Qt::AlignRight);
    for (int level = 0; level < 3; ++level) {
        QCOMPARE(Child<QWidget>(dialog, QStringLiteral("ChkLevel(%1)").arg(level))->isVisible(),
                 level == 1);
    }
}

// Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text without a number counts as
// 0 and does not keep OK from closing the dialog. Numbers too large for an int stop at its nearest
// limit and do not wrap around.
void TimingDialogTest::okReadsEachBoxAsANumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("byReturn");
    QTest::newRow("a half goes down to even") << "2.5" << 2 << false;
    QTest::newRow("a half goes up to even") << "3.5" << 4 << false;
    QTest::newRow("exponent") << "1.5E3" << 1500 << false;
    QTest::newRow("inner blank") << "12 34" << 1234 << false;
    QTest::newRow("letters only") << "abc" << 0 << false;
    QTest::newRow("emptied") << "" << 0 << false;
    QTest::newRow("negative") << "-100" << -100 << false;
    QTest::newRow("trailing letters") << "250ms" << 250 << false;
    QTest::newRow("beyond 32 bits") << "99999999999" << 2147483647 << false;
    // Written as a subtraction because 2147483648 does not fit an int, and the value must have the
    // int type of its column.
    QTest::newRow("beyond 32 bits below") << "-99999999999" << (-2147483647 - 1) << false;
    QTest::newRow("Return is OK") << "1234" << 1234 << true;
}

void TimingDialogTest::okReadsEachBoxAsANumber() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(bool, byReturn);
    TempSettings temp;
    TimingDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QLineEdit* box = Box(dialog, "TxtFoul", 1);
    TypeInto(box, typed);
    // A second change in another column and level shows that OK reads the whole grid and puts each
    // number in its own place.
    TypeInto(Box(dialog, "TxtOpen", 2), QStringLiteral("77"));
    // The box takes every character as typed, even "abc"; the text is turned into a number later,
    // on OK.
    QCOMPARE(box->text(), typed);
    if (byReturn) {
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("CmdOkay")), Qt::LeftButton);
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    GameSettings expected = InitialSettings();
    expected.Times[1].Foul = stored;
    expected.Times[2].Open = 77;
    CompareTimes(temp.Settings, expected);
    // Read back as well, so a change that reached only the settings in memory would fail here.
    CompareTimes(temp.Reloaded(), expected);
}

void TimingDialogTest::okWithoutChangesRewritesEveryRecord() {
    TempSettings temp;
    // Puts a first set of records in the file, to compare with those OK writes.
    SaveTimes(temp.Settings, temp.Random);
    const QList<QByteArray> before = TimerLines(temp.FileText());
    QCOMPARE(before.size(), 3);

    TimingDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("CmdOkay")), Qt::LeftButton);
    const QList<QByteArray> after = TimerLines(temp.FileText());
    QCOMPARE(after.size(), 3);
    for (int level = 0; level < 3; ++level) {
        // The timings are the same, yet each line must differ from the earlier one. That is how a
        // rewritten record is told from one left alone; the reload below shows that the numbers
        // survived.
        QVERIFY(after[level] != before[level]);
    }
    CompareTimes(temp.Reloaded(), InitialSettings());
}

void TimingDialogTest::leavingWithoutOkChangesNothing_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("close box") << "close";
}

void TimingDialogTest::leavingWithoutOkChangesNothing() {
    QFETCH(QString, way);
    TempSettings temp;
    SaveTimes(temp.Settings, temp.Random);
    const QByteArray file = temp.FileText();
    // Copied after the save, so anything the save itself does to the settings is already part of
    // the comparison.
    const GameSettings before = temp.Settings;

    TimingDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QLineEdit* box = Box(dialog, "TxtPaso", 0);
    // Both boxes hold new numbers when the dialog is left, so there is something that could
    // wrongly be kept.
    TypeInto(box, QStringLiteral("5"));
    TypeInto(Box(dialog, "TxtLock", 2), QStringLiteral("-1"));
    if (way == "Esc") {
        // Sent to the box and not to the dialog, so it also shows that Esc gets through from where
        // the player is typing.
        QTest::keyClick(box, Qt::Key_Escape);
    } else if (way == "Cancel") {
        QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("CmdCancel")), Qt::LeftButton);
    } else {
        QVERIFY(dialog.close());
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Compares the whole settings, and the next line the file byte for byte, which is stricter
    // than CompareTimes: a record rewritten with the same timings would show up too.
    QVERIFY(temp.Settings == before);
    QCOMPARE(temp.FileText(), file);
}

}  // namespace zoruka::testing

QTEST_MAIN(zoruka::testing::TimingDialogTest)
#include "timing_dialog_test.moc"
