#include "dialogs/scores_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "dialogs/dialog_parts.h"
#include "settings/score_table.h"
#include "settings/settings_file.h"

namespace zoruka {

namespace {

constexpr QSize ClientSize(479, 258);
constexpr std::array<int, LevelCount + 1> RowTops{56, 96, 136, 184};

}  // namespace

ScoresDialog::ScoresDialog(GameSettings& settings, RandomSource& random, QWidget* parent)
    : FixedDialog(QStringLiteral("Score"), QStringLiteral("スコア"), ClientSize, Qt::white, parent),
      settings_(settings),
      random_(random) {
    AddLabel(this, QStringLiteral("レベル"), {32, 16, 73, 17}, Qt::AlignHCenter);
    AddLabel(this, QStringLiteral("勝ち"), {112, 16, 49, 17}, Qt::AlignHCenter);
    AddLabel(this, QStringLiteral("負け"), {176, 16, 49, 17}, Qt::AlignHCenter);
    AddLabel(this, QStringLiteral("引分け"), {240, 16, 49, 17}, Qt::AlignHCenter);
    AddLabel(this, QStringLiteral("勝率"), {312, 16, 49, 17}, Qt::AlignHCenter);
    AddRule(this, 32, 464, 40);
    AddRule(this, 32, 464, 168);

    for (int row = 0; row < Rows; ++row) {
        const int top = RowTops[static_cast<std::size_t>(row)];
        if (row < LevelCount) {
            levelMarks_[static_cast<std::size_t>(row)] = AddLevelRowHead(this, row, top);
        } else {
            AddLabel(this, QStringLiteral("合  計"), {32, top, 65, 17}, Qt::AlignHCenter);
        }
        RowLabels& labels = rows_[static_cast<std::size_t>(row)];
        labels.Win = AddLabel(this, {}, {112, top, 49, 17}, Qt::AlignHCenter, true);
        labels.Lose = AddLabel(this, {}, {176, top, 49, 17}, Qt::AlignHCenter, true);
        labels.Draw = AddLabel(this, {}, {240, top, 49, 17}, Qt::AlignHCenter, true);
        labels.Rate = AddLabel(this, {}, {304, top, 49, 17}, Qt::AlignRight, true);
        AddLabel(this, QStringLiteral("%"), {360, top, 17, 17}, Qt::AlignLeft, true);
        labels.Win->setObjectName(ControlName("TxtWin", row));
        labels.Lose->setObjectName(ControlName("TxtLose", row));
        labels.Draw->setObjectName(ControlName("TxtDraw", row));
        labels.Rate->setObjectName(ControlName("TxtRate", row));

        auto* clear = new QPushButton(QStringLiteral("クリア"), this);
        clear->setObjectName(ControlName("CmdClear", row));
        clear->setGeometry(392, top - 8, 65, 27);
        // Return is OK's alone, even on a focused Clear: a cleared tally cannot be undone.
        clear->setAutoDefault(false);
        connect(clear, &QPushButton::clicked, this, [this, row] { Clear(row); });
    }

    auto* okay = new QPushButton(QStringLiteral("OK"), this);
    okay->setObjectName(QStringLiteral("CmdOkay"));
    okay->setGeometry(192, 216, 81, 33);
    okay->setDefault(true);
    connect(okay, &QPushButton::clicked, this, &QDialog::accept);
    okay->setFocus();

    ShowScore();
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
        labels.Win->setText(QString::number(numbers.Win));
        labels.Lose->setText(QString::number(numbers.Lose));
        labels.Draw->setText(QString::number(numbers.Draw));
        labels.Rate->setText(QString::fromStdString(numbers.Rate));
    }
    for (std::size_t level = 0; level < levelMarks_.size(); ++level) {
        levelMarks_[level]->setVisible(static_cast<std::int32_t>(level) == settings_.Skill);
    }
}

void ScoresDialog::Clear(int row) {
    // Row 3, the totals, clears every level.
    ClearScores(settings_, row);
    SaveScores(settings_, random_);
    ShowScore();
}

}  // namespace zoruka
