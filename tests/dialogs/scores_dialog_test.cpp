// The Scores dialog: the table it shows, its Clear buttons and its keys.

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "dialogs/scores_dialog.h"
#include "tests/dialogs/dialog_test_support.h"

namespace zoruka::testing {
namespace {

// Drives a ScoresDialog through its named child widgets and compares label texts, geometry and the
// settings file with fixed expectations. Shown finds a label by a name such as "TxtWin(2)", and
// Row and RecordRow gather one line of labels so that a single comparison covers it. Rows 0 to 2
// are the levels and row 3 holds the totals. Each test fills a TempSettings before it builds the
// dialog on it.
QString Shown(const QWidget& dialog, const char* column, int row) {
    return Child<QLabel>(dialog, QStringLiteral("%1(%2)").arg(QLatin1String(column)).arg(row))
        ->text();
}

QStringList Row(const QWidget& dialog, int row) {
    // The order is wins, losses, draws, rate, and the expected lists in the tests follow it.
    return {Shown(dialog, "TxtWin", row), Shown(dialog, "TxtLose", row),
            Shown(dialog, "TxtDraw", row), Shown(dialog, "TxtRate", row)};
}

QStringList RecordRow(const QWidget& dialog, int level) {
    return {Shown(dialog, "TxtStreak", level), Shown(dialog, "TxtLongest", level),
            Shown(dialog, "TxtFastest", level)};
}

// The "Score0" to "Score2" lines of the file.
QList<QByteArray> ScoreLines(const QByteArray& file) {
    QList<QByteArray> lines;
    for (const QByteArray& line : file.split('\n')) {
        // The prefix is tested before trimming, so an indented line would not count. Trimming then
        // drops a trailing carriage return, which keeps line endings out of the comparison.
        if (line.startsWith("Score")) {
            lines.append(line.trimmed());
        }
    }
    return lines;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending.
class ScoresDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void showsEachLevelsRate_data();
    void showsEachLevelsRate();
    void addsTheLevelsIntoTheTotals();
    void marksTheCurrentLevelOnly();
    void clearActsAtOnce_data();
    void clearActsAtOnce();
    void returnClosesAndEscapeDoesNot();
    void showsTheRecordsBelowTheTable();
};

void ScoresDialogTest::showsEachLevelsRate_data() {
    QTest::addColumn<int>("win");
    QTest::addColumn<int>("lose");
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("rate");
    QTest::newRow("2 of 3") << 2 << 1 << 0 << "66.67";
    QTest::newRow("1 of 1") << 1 << 0 << 0 << "100.00";
    QTest::newRow("1 of 8") << 1 << 7 << 0 << "12.50";
    // Draws count as games: 100 * 1 / (1 + 30 + 1) is exactly 3.125, and the half must round up to
    // 3.13, where rounding to even would give 3.12.
    QTest::newRow("1 of 32, a half") << 1 << 30 << 1 << "3.13";
    QTest::newRow("0 of 5") << 0 << 5 << 0 << "0.00";
    QTest::newRow("3 of 4") << 3 << 1 << 0 << "75.00";
    QTest::newRow("draws only") << 0 << 0 << 4 << "0.00";
    QTest::newRow("nothing") << 0 << 0 << 0 << "0.00";
    // 5 and -5 add up to no games at all, so the rate must come out as 0.00 and not as the result
    // of a division by zero.
    QTest::newRow("edited to cancel out") << 5 << -5 << 0 << "0.00";
    // 3 wins in 3 - 1 = 2 games make 150.00: the rate is not capped at 100.
    QTest::newRow("edited below zero") << 3 << -1 << 0 << "150.00";
}

void ScoresDialogTest::showsEachLevelsRate() {
    QFETCH(int, win);
    QFETCH(int, lose);
    QFETCH(int, draw);
    QFETCH(QString, rate);
    TempSettings temp;
    temp.Settings.Scores[1] = {win, lose, draw, 0, 0};
    ScoresDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    const QStringList expected{QString::number(win), QString::number(lose), QString::number(draw),
                               rate};
    QCOMPARE(Row(dialog, 1), expected);
    // The other levels are empty, so the totals are this level's.
    QCOMPARE(Row(dialog, 3), expected);
    QCOMPARE(Row(dialog, 0), (QStringList{"0", "0", "0", "0.00"}));
    // Bold type is expected here at level 1 and in the records test at level 0, with Skill left
    // alone in both, so it does not mark the current level.
    QVERIFY(Child<QLabel>(dialog, QStringLiteral("TxtRate(1)"))->font().bold());
}

void ScoresDialogTest::addsTheLevelsIntoTheTotals() {
    TempSettings temp;
    constexpr std::int32_t most = 2147483647;
    temp.Settings.Scores[0] = {most, 1, 0, 0, 0};
    temp.Settings.Scores[1] = {most, 0, 40000, 0, 0};
    temp.Settings.Scores[2] = {most, most, 32767, 0, 0};
    ScoresDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    // The games come to 2147483648, one more than 32 signed bits hold. The rate is just under 100
    // and rounds to 100.00.
    QCOMPARE(Row(dialog, 0), (QStringList{"2147483647", "1", "0", "100.00"}));
    // 2147483647 wins in 4295000061 games are about 49.9996 percent, shown as 50.00.
    QCOMPARE(Row(dialog, 2), (QStringList{"2147483647", "2147483647", "32767", "50.00"}));
    // Beyond 16 and 32 bits alike, the totals and the games are counted as they are.
    QCOMPARE(Row(dialog, 3), (QStringList{"6442450941", "2147483648", "72767", "75.00"}));
}

void ScoresDialogTest::marksTheCurrentLevelOnly() {
    for (int skill = 0; skill < 3; ++skill) {
        TempSettings temp;
        temp.Settings.Skill = skill;
        ScoresDialog dialog(temp.Settings, temp.Storage, temp.Random);
        dialog.show();
        for (int level = 0; level < 3; ++level) {
            QWidget* mark = Child<QWidget>(dialog, QStringLiteral("ChkLevel(%1)").arg(level));
            // isVisible is false for every child of a hidden window, so the dialog has to be shown
            // before this check. The size is checked for hidden marks as well.
            QCOMPARE(mark->isVisible(), level == skill);
            QCOMPARE(mark->size(), QSize(17, 17));
        }
    }
}

void ScoresDialogTest::clearActsAtOnce_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("level0");
    QTest::addColumn<QStringList>("level1");
    QTest::addColumn<QStringList>("level2");
    QTest::addColumn<QStringList>("total");
    const QStringList zero{"0", "0", "0", "0.00"};
    const QStringList first{"3", "1", "0", "75.00"};
    const QStringList second{"2", "2", "4", "25.00"};
    const QStringList third{"1", "7", "0", "12.50"};
    // The totals cover the two levels that remain: 2 + 1 wins, 2 + 7 losses and 4 draws make 3
    // wins in 16 games, or 18.75.
    QTest::newRow("level 0") << 0 << zero << second << third << QStringList{"3", "9", "4", "18.75"};
    QTest::newRow("level 1") << 1 << first << zero << third << QStringList{"4", "8", "0", "33.33"};
    // 5 wins in 5 + 3 + 4 = 12 games are 41.666... percent, rounded up to 41.67.
    QTest::newRow("level 2") << 2 << first << second << zero << QStringList{"5", "3", "4", "41.67"};
    QTest::newRow("total") << 3 << zero << zero << zero << zero;
}

void ScoresDialogTest::clearActsAtOnce() {
    QFETCH(int, row);
    QFETCH(QStringList, level0);
    QFETCH(QStringList, level1);
    QFETCH(QStringList, level2);
    QFETCH(QStringList, total);
    TempSettings temp;
    temp.Settings.Scores[0] = {3, 1, 0, 0, 0};
    temp.Settings.Scores[1] = {2, 2, 4, 0, 0};
    temp.Settings.Scores[2] = {1, 7, 0, 0, 0};
    for (LevelRecords& records : temp.Settings.Records) {
        records = {2, 5, 31400, 0, 0};
    }
    // Saved before the dialog exists, so that there are three earlier lines to compare with those
    // written by the click.
    SaveScores(temp.Settings, temp.Random);
    const QList<QByteArray> before = ScoreLines(temp.FileText());
    QCOMPARE(before.size(), 3);

    ScoresDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("CmdClear(%1)").arg(row)),
                      Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(Row(dialog, 0), level0);
    QCOMPARE(Row(dialog, 1), level1);
    QCOMPARE(Row(dialog, 2), level2);
    QCOMPARE(Row(dialog, 3), total);
    // The records go with the tallies they stand beside.
    for (int level = 0; level < 3; ++level) {
        // Button 3 clears every level; the others clear only their own.
        const bool cleared = row == 3 || row == level;
        const QStringList expected =
            cleared ? QStringList{"0", "0", "－"} : QStringList{"2", "5", "31.4 秒"};
        QCOMPARE(RecordRow(dialog, level), expected);
    }

    // Written at once: the file holds what the record holds, every record with a new salt.
    const GameSettings stored = temp.Reloaded();
    for (std::size_t level = 0; level < 3; ++level) {
        QCOMPARE(stored.Scores[level].Win, temp.Settings.Scores[level].Win);
        QCOMPARE(stored.Scores[level].Lose, temp.Settings.Scores[level].Lose);
        QCOMPARE(stored.Scores[level].Draw, temp.Settings.Scores[level].Draw);
        QCOMPARE(stored.Records[level].Streak, temp.Settings.Records[level].Streak);
        QCOMPARE(stored.Records[level].LongestStreak, temp.Settings.Records[level].LongestStreak);
        QCOMPARE(stored.Records[level].FastestWin, temp.Settings.Records[level].FastestWin);
    }
    const QList<QByteArray> after = ScoreLines(temp.FileText());
    QCOMPARE(after.size(), 3);
    for (int level = 0; level < 3; ++level) {
        // This covers the levels that were not cleared too. Their tallies and records are
        // unchanged, so only a new salt can make their lines differ.
        QVERIFY(after[level] != before[level]);
    }
}

void ScoresDialogTest::returnClosesAndEscapeDoesNot() {
    TempSettings temp;
    temp.Settings.Scores[0] = {1, 2, 3, 0, 0};
    {
        ScoresDialog dialog(temp.Settings, temp.Storage, temp.Random);
        dialog.show();
        // A plain QDialog rejects and hides itself on Escape, so the dialog has to handle this key
        // itself to stay open.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        // Return presses OK even from a Clear button, which would lose the tallies.
        auto* clear = Child<QPushButton>(dialog, QStringLiteral("CmdClear(0)"));
        clear->setFocus();
        QTest::keyClick(clear, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(temp.Settings.Scores[0].Win, 1);
    }
    ScoresDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QVERIFY(dialog.close());
    QVERIFY(!dialog.isVisible());
    // Nothing in this test saves, so an empty file shows that neither Return nor closing the
    // window writes the scores.
    QVERIFY(temp.FileText().isEmpty());
}

void ScoresDialogTest::showsTheRecordsBelowTheTable() {
    TempSettings temp;
    // Times are whole thousandths of a second shown to one decimal: 12345 rounds down to 12.3,
    // while 12350 lies halfway and must round up to 12.4. A fastest win of 0 means there is none
    // and shows as a dash.
    temp.Settings.Records[0] = {3, 7, 12345, 0, 0};
    temp.Settings.Records[1] = {0, 4, 12350, 0, 0};
    temp.Settings.Records[2] = {0, 0, 0, 0, 0};
    ScoresDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QCOMPARE(RecordRow(dialog, 0), (QStringList{"3", "7", "12.3 秒"}));
    QCOMPARE(RecordRow(dialog, 1), (QStringList{"0", "4", "12.4 秒"}));
    QCOMPARE(RecordRow(dialog, 2), (QStringList{"0", "0", "－"}));
    QVERIFY(Child<QLabel>(dialog, QStringLiteral("TxtFastest(0)"))->font().bold());

    // The table keeps its places; the records and OK lie below its last row.
    const int rowTops[] = {56, 96, 136, 184};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(Child<QLabel>(dialog, QStringLiteral("TxtWin(%1)").arg(row))->geometry(),
                 QRect(112, rowTops[row], 49, 17));
        QCOMPARE(Child<QPushButton>(dialog, QStringLiteral("CmdClear(%1)").arg(row))->geometry(),
                 QRect(392, rowTops[row] - 8, 65, 27));
    }
    const int tableBottom =
        Child<QPushButton>(dialog, QStringLiteral("CmdClear(3)"))->geometry().bottom();
    // Starts at the bottom edge of the last Clear button, 176 + 27 - 1 = 202, so the first record
    // line must begin at 203 or lower and each later one below the line before it.
    int previousTop = tableBottom;
    for (int level = 0; level < 3; ++level) {
        const QRect place =
            Child<QLabel>(dialog, QStringLiteral("TxtStreak(%1)").arg(level))->geometry();
        QVERIFY(place.top() > previousTop);
        previousTop = place.top();
    }
    const QRect okay = Child<QPushButton>(dialog, QStringLiteral("CmdOkay"))->geometry();
    // 17 is the height of the table's labels: with the last record line at 260, OK must start at
    // 278 or lower.
    QVERIFY(okay.top() > previousTop + 17);
    // QRect's bottom is the last pixel row inside the rectangle, so a value below the height keeps
    // the whole button within the dialog.
    QVERIFY(okay.bottom() < dialog.height());
}

}  // namespace zoruka::testing

// The generated main creates the application object that widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(zoruka::testing::ScoresDialogTest)
#include "scores_dialog_test.moc"
