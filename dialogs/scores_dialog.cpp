/*
 * Builds a fixed-size window of labels once, in the constructor, and afterwards changes nothing
 * but the labels' texts and which level mark is visible. ShowScore copies the tallies and records
 * from the shared settings into the labels; it runs at the end of construction and again after a
 * clear. A Clear button changes the settings, saves them and then refreshes the window, in that
 * order.
 */
#include "dialogs/scores_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "dialogs/dialog_parts.h"
#include "settings/score_table.h"
#include "settings/settings_file.h"

namespace zoruka {

namespace {

// The tallies' table keeps its places; the records grow the dialog below it.
constexpr QSize ClientSize(479, 386);
// The tops of the three level rows and, last, of the totals row. The rows lie 40 apart, but the
// last step is 48 to leave room for the rule at 168.
constexpr std::array<int, LevelCount + 1> RowTops{56, 96, 136, 184};
constexpr int RecordRule = 216;
constexpr int RecordHeadTop = 232;
constexpr std::array<int, LevelCount> RecordRowTops{264, 288, 312};
// The columns have a top of 0 so that InRow can shift them to any row: StreakColumn at 264 becomes
// (112, 264, 81, 17).
constexpr QRect StreakColumn(112, 0, 81, 17);
constexpr QRect LongestColumn(208, 0, 81, 17);
constexpr QRect FastestColumn(304, 0, 97, 17);
constexpr QRect OkayPlace(192, 344, 81, 33);

QRect InRow(const QRect& column, int top) {
    return column.translated(0, top);
}

}  // namespace

ScoresDialog::ScoresDialog(GameSettings& settings, SettingsStorage& storage, RandomSource& random,
                           QWidget* parent)
    : FixedDialog(QStringLiteral("Score"), tr("スコア"), ClientSize, Qt::white, parent),
      settings_(settings),
      storage_(storage),
      random_(random) {
    AddLabel(this, tr("レベル"), {32, 16, 73, 17}, Qt::AlignHCenter)
        ->setObjectName(ControlName("TxtLabel", 4));
    AddLabel(this, tr("勝ち"), {112, 16, 49, 17}, Qt::AlignHCenter)
        ->setObjectName(ControlName("TxtLabel", 0));
    AddLabel(this, tr("負け"), {176, 16, 49, 17}, Qt::AlignHCenter)
        ->setObjectName(ControlName("TxtLabel", 1));
    AddLabel(this, tr("引分け"), {240, 16, 49, 17}, Qt::AlignHCenter)
        ->setObjectName(ControlName("TxtLabel", 2));
    AddLabel(this, tr("勝率"), {312, 16, 49, 17}, Qt::AlignHCenter)
        ->setObjectName(ControlName("TxtLabel", 3));
    AddRule(this, 32, 464, 40);
    AddRule(this, 32, 464, 168);

    // Rows 0 to 2 are the levels and row 3 the totals, which gets no level mark. The same index
    // picks the entry of rows_, goes into the object names and is handed to Clear, so these must
    // stay in step.
    for (int row = 0; row < Rows; ++row) {
        const int top = RowTops[static_cast<std::size_t>(row)];
        if (row < LevelCount) {
            levelMarks_[static_cast<std::size_t>(row)] = AddLevelRowHead(this, row, top);
        } else {
            AddLabel(this, tr("合  計"), {32, top, 65, 17}, Qt::AlignHCenter)
                ->setObjectName(ControlName("TxtLevel", row));
        }
        const QString rowName = row < LevelCount ? LevelName(row) : tr("合  計");
        RowLabels& labels = rows_[static_cast<std::size_t>(row)];
        labels.Win = AddLabel(this, {}, {112, top, 49, 17}, Qt::AlignHCenter, true);
        labels.Lose = AddLabel(this, {}, {176, top, 49, 17}, Qt::AlignHCenter, true);
        labels.Draw = AddLabel(this, {}, {240, top, 49, 17}, Qt::AlignHCenter, true);
        // Right-aligned so that rates of different lengths end beside the percent sign, a label of
        // its own 7 pixels further on (304 + 49 = 353, against 360).
        labels.Rate = AddLabel(this, {}, {304, top, 49, 17}, Qt::AlignRight, true);
        AddLabel(this, QStringLiteral("%"), {360, top, 17, 17}, Qt::AlignLeft, true);
        labels.Win->setObjectName(ControlName("TxtWin", row));
        labels.Lose->setObjectName(ControlName("TxtLose", row));
        labels.Draw->setObjectName(ControlName("TxtDraw", row));
        labels.Rate->setObjectName(ControlName("TxtRate", row));
        // A number is read with its row and its column.
        for (auto [label, column] :
             {std::pair{labels.Win, tr("勝ち")}, std::pair{labels.Lose, tr("負け")},
              std::pair{labels.Draw, tr("引分け")}, std::pair{labels.Rate, tr("勝率")}}) {
            label->setAccessibleDescription(QStringLiteral("%1 %2").arg(rowName, column));
        }

        auto* clear = new QPushButton(tr("クリア"), this);
        clear->setObjectName(ControlName("CmdClear", row));
        clear->setGeometry(392, top - 8, 65, 27);
        clear->setAccessibleDescription(rowName);
        // Return is OK's alone, even on a focused Clear: a cleared tally cannot be undone.
        clear->setAutoDefault(false);
        // The row is captured by value because the loop variable is gone by the time the button is
        // clicked.
        connect(clear, &QPushButton::clicked, this, [this, row] { Clear(row); });
    }

    AddRecordRows();

    auto* okay = new QPushButton(QStringLiteral("OK"), this);
    okay->setObjectName(QStringLiteral("CmdOkay"));
    okay->setGeometry(OkayPlace);
    okay->setDefault(true);
    // OK has nothing to store, since a clear is saved as it happens; accept just closes the
    // dialog.
    connect(okay, &QPushButton::clicked, this, &QDialog::accept);
    // Without this the focus could start on a Clear button, which comes earlier in the tab order,
    // and the space bar would then clear a tally.
    okay->setFocus();

    // Comes last because it writes through the pointers in rows_, levelMarks_ and records_, which
    // are null until the rows above are built.
    ShowScore();
}

void ScoresDialog::AddRecordRows() {
    AddRule(this, 32, 464, RecordRule);
    AddLabel(this, tr("レベル"), {32, RecordHeadTop, 73, 17}, Qt::AlignHCenter);
    AddLabel(this, tr("連勝中"), InRow(StreakColumn, RecordHeadTop), Qt::AlignHCenter);
    AddLabel(this, tr("最長連勝"), InRow(LongestColumn, RecordHeadTop), Qt::AlignHCenter);
    AddLabel(this, tr("最速の勝ち"), InRow(FastestColumn, RecordHeadTop), Qt::AlignHCenter);
    for (int level = 0; level < LevelCount; ++level) {
        const int top = RecordRowTops[static_cast<std::size_t>(level)];
        AddLevelName(this, level, top);
        RecordLabels& labels = records_[static_cast<std::size_t>(level)];
        labels.Streak = AddLabel(this, {}, InRow(StreakColumn, top), Qt::AlignHCenter, true);
        labels.Longest = AddLabel(this, {}, InRow(LongestColumn, top), Qt::AlignHCenter, true);
        labels.Fastest = AddLabel(this, {}, InRow(FastestColumn, top), Qt::AlignHCenter, true);
        labels.Streak->setObjectName(ControlName("TxtStreak", level));
        labels.Longest->setObjectName(ControlName("TxtLongest", level));
        labels.Fastest->setObjectName(ControlName("TxtFastest", level));
    }
}

// Swallows the cancel key, which QDialog would otherwise turn into a reject. Other keys go on to
// QDialog, where Return presses the default button.
void ScoresDialog::keyPressEvent(QKeyEvent* event) {
    // There is no cancel button: Esc leaves the dialog open.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Rereads the settings in full, so it can follow any change to them. The tables are walked
// alongside the label arrays, so ScoreRows must give no more than Rows entries and RecordRows no
// more than LevelCount.
void ScoresDialog::ShowScore() {
    const auto table = ScoreRows(settings_);
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ScoreRow& numbers = table[row];
        const RowLabels& labels = rows_[row];
        labels.Win->setText(QString::number(numbers.Win));
        labels.Lose->setText(QString::number(numbers.Lose));
        labels.Draw->setText(QString::number(numbers.Draw));
        labels.Rate->setText(QString::fromStdString(numbers.Rate));
    }
    // At most one mark is shown; a Skill outside 0..2 matches no index and hides all three.
    for (std::size_t level = 0; level < levelMarks_.size(); ++level) {
        levelMarks_[level]->setVisible(static_cast<std::int32_t>(level) == settings_.Skill);
    }
    const auto records = RecordRows(settings_);
    for (std::size_t level = 0; level < records.size(); ++level) {
        const RecordRow& numbers = records[level];
        const RecordLabels& labels = records_[level];
        labels.Streak->setText(QString::number(numbers.Streak));
        labels.Longest->setText(QString::number(numbers.LongestStreak));
        labels.Fastest->setText(numbers.FastestWin.empty()
                                    ? tr("－")
                                    : tr("%1 秒").arg(QString::fromStdString(numbers.FastestWin)));
    }
}

void ScoresDialog::Clear(int row) {
    // Row 3, the totals, clears every level; the records go with the tallies.
    ClearScores(settings_, row);
    storage_.SaveScores(settings_, random_);
    ShowScore();
}

}  // namespace zoruka
