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
constexpr QSize kClientSize(479, 386);
constexpr std::array<int, kLevelCount + 1> kRowTops{56, 96, 136, 184};
constexpr int kRecordRule = 216;
constexpr int kRecordHeadTop = 232;
constexpr std::array<int, kLevelCount> kRecordRowTops{264, 288, 312};
constexpr QRect kStreakColumn(112, 0, 81, 17);
constexpr QRect kLongestColumn(208, 0, 81, 17);
constexpr QRect kFastestColumn(304, 0, 97, 17);
constexpr QRect kOkayPlace(192, 344, 81, 33);

QRect InRow(const QRect& column, int top) {
    return column.translated(0, top);
}

}  // namespace

ScoresDialog::ScoresDialog(GameSettings& settings, RandomSource& random, QWidget* parent)
    : FixedDialog(QStringLiteral("Score"), tr("スコア"), kClientSize, Qt::white, parent),
      settings_(settings),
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

    for (int row = 0; row < kRows; ++row) {
        const int top = kRowTops[static_cast<std::size_t>(row)];
        if (row < kLevelCount) {
            levelMarks_[static_cast<std::size_t>(row)] = AddLevelRowHead(this, row, top);
        } else {
            AddLabel(this, tr("合  計"), {32, top, 65, 17}, Qt::AlignHCenter)
                ->setObjectName(ControlName("TxtLevel", row));
        }
        const QString rowName = row < kLevelCount ? LevelName(row) : tr("合  計");
        RowLabels& labels = rows_[static_cast<std::size_t>(row)];
        labels.win = AddLabel(this, {}, {112, top, 49, 17}, Qt::AlignHCenter, true);
        labels.lose = AddLabel(this, {}, {176, top, 49, 17}, Qt::AlignHCenter, true);
        labels.draw = AddLabel(this, {}, {240, top, 49, 17}, Qt::AlignHCenter, true);
        labels.rate = AddLabel(this, {}, {304, top, 49, 17}, Qt::AlignRight, true);
        AddLabel(this, QStringLiteral("%"), {360, top, 17, 17}, Qt::AlignLeft, true);
        labels.win->setObjectName(ControlName("TxtWin", row));
        labels.lose->setObjectName(ControlName("TxtLose", row));
        labels.draw->setObjectName(ControlName("TxtDraw", row));
        labels.rate->setObjectName(ControlName("TxtRate", row));
        // A number is read with its row and its column.
        for (auto [label, column] :
             {std::pair{labels.win, tr("勝ち")}, std::pair{labels.lose, tr("負け")},
              std::pair{labels.draw, tr("引分け")}, std::pair{labels.rate, tr("勝率")}}) {
            label->setAccessibleDescription(QStringLiteral("%1 %2").arg(rowName, column));
        }

        auto* clear = new QPushButton(tr("クリア"), this);
        clear->setObjectName(ControlName("CmdClear", row));
        clear->setGeometry(392, top - 8, 65, 27);
        clear->setAccessibleDescription(rowName);
        // Return is OK's alone, even on a focused Clear: a cleared tally cannot be undone.
        clear->setAutoDefault(false);
        connect(clear, &QPushButton::clicked, this, [this, row] { Clear(row); });
    }

    AddRecordRows();

    auto* okay = new QPushButton(QStringLiteral("OK"), this);
    okay->setObjectName(QStringLiteral("CmdOkay"));
    okay->setGeometry(kOkayPlace);
    okay->setDefault(true);
    connect(okay, &QPushButton::clicked, this, &QDialog::accept);
    okay->setFocus();

    ShowScore();
}

void ScoresDialog::AddRecordRows() {
    AddRule(this, 32, 464, kRecordRule);
    AddLabel(this, tr("レベル"), {32, kRecordHeadTop, 73, 17}, Qt::AlignHCenter);
    AddLabel(this, tr("連勝中"), InRow(kStreakColumn, kRecordHeadTop), Qt::AlignHCenter);
    AddLabel(this, tr("最長連勝"), InRow(kLongestColumn, kRecordHeadTop), Qt::AlignHCenter);
    AddLabel(this, tr("最速の勝ち"), InRow(kFastestColumn, kRecordHeadTop), Qt::AlignHCenter);
    for (int level = 0; level < kLevelCount; ++level) {
        const int top = kRecordRowTops[static_cast<std::size_t>(level)];
        AddLevelName(this, level, top);
        RecordLabels& labels = records_[static_cast<std::size_t>(level)];
        labels.streak = AddLabel(this, {}, InRow(kStreakColumn, top), Qt::AlignHCenter, true);
        labels.longest = AddLabel(this, {}, InRow(kLongestColumn, top), Qt::AlignHCenter, true);
        labels.fastest = AddLabel(this, {}, InRow(kFastestColumn, top), Qt::AlignHCenter, true);
        labels.streak->setObjectName(ControlName("TxtStreak", level));
        labels.longest->setObjectName(ControlName("TxtLongest", level));
        labels.fastest->setObjectName(ControlName("TxtFastest", level));
    }
}

void ScoresDialog::keyPressEvent(QKeyEvent* event) {
    // There is no cancel button: Esc leaves the dialog open.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ScoresDialog::ShowScore() {
    const auto table = ScoreRows(settings_);
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ScoreRow& numbers = table[row];
        const RowLabels& labels = rows_[row];
        labels.win->setText(QString::number(numbers.Win));
        labels.lose->setText(QString::number(numbers.Lose));
        labels.draw->setText(QString::number(numbers.Draw));
        labels.rate->setText(QString::fromStdString(numbers.Rate));
    }
    for (std::size_t level = 0; level < levelMarks_.size(); ++level) {
        levelMarks_[level]->setVisible(static_cast<std::int32_t>(level) == settings_.Skill);
    }
    const auto records = RecordRows(settings_);
    for (std::size_t level = 0; level < records.size(); ++level) {
        const RecordRow& numbers = records[level];
        const RecordLabels& labels = records_[level];
        labels.streak->setText(QString::number(numbers.Streak));
        labels.longest->setText(QString::number(numbers.LongestStreak));
        labels.fastest->setText(numbers.FastestWin.empty()
                                    ? tr("－")
                                    : tr("%1 秒").arg(QString::fromStdString(numbers.FastestWin)));
    }
}

void ScoresDialog::Clear(int row) {
    // Row 3, the totals, clears every level; the records go with the tallies.
    ClearScores(settings_, static_cast<std::int16_t>(row));
    SaveScores(settings_, random_);
    SaveRecords(settings_, random_);
    ShowScore();
}

}  // namespace zoruka
