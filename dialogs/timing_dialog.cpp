/*
 * Shows the timings of the levels in a grid of text boxes and copies the grid back when OK is
 * pressed. ShowTimer fills the boxes from the settings and Okay writes them back; both walk boxes_
 * and TimingFields in the same level and column order, which ties a box to its field. Until Okay
 * runs the settings are untouched, so Cancel has nothing to undo.
 */
#include "dialogs/timing_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialog_parts.h"
#include "settings/number_reading.h"

namespace zoruka {

namespace {

constexpr QSize ClientSize(382, 231);
constexpr std::array<int, 4> ColumnLefts{112, 176, 240, 304};
// These names, ColumnLefts, the headings and TimingFields share one column order; reordering one
// alone would put numbers under the wrong heading or into the wrong field.
constexpr std::array<const char*, 4> BoxNames{"TxtPaso", "TxtOpen", "TxtFoul", "TxtLock"};

// Gives 56, 96 and 136 for levels 0 to 2, which keeps the last row above the rule at 168.
int RowTop(int level) {
    return 56 + 40 * level;
}

// Hands out pointers into times itself, so that the same list serves for reading and for writing;
// they are valid only as long as times is. Salt and Check have no column.
std::array<std::int32_t*, 4> TimingFields(LevelTimes& times) {
    return {&times.Paso, &times.Open, &times.Foul, &times.Lock};
}

}  // namespace

TimingDialog::TimingDialog(GameSettings& settings, SettingsStorage& storage, RandomSource& random,
                           QWidget* parent)
    : FixedDialog(QStringLiteral("Timer"), tr("タイマ"), ClientSize, Qt::white, parent),
      settings_(settings),
      storage_(storage),
      random_(random) {
    AddLabel(this, tr("レベル"), {32, 16, 73, 17}, Qt::AlignHCenter)
        ->setObjectName(ControlName("TxtLabel", 4));
    constexpr std::array<const char*, Timings> headings{"Paso", "Open", "Foul", "Lock"};
    for (std::size_t column = 0; column < headings.size(); ++column) {
        AddLabel(this, QLatin1String(headings[column]), {ColumnLefts[column], 16, 49, 17},
                 Qt::AlignHCenter);
    }
    AddRule(this, 32, 360, 40);
    AddRule(this, 32, 360, 168);

    for (int level = 0; level < LevelCount; ++level) {
        const auto index = static_cast<std::size_t>(level);
        const int top = RowTop(level);
        levelMarks_[index] = AddLevelRowHead(this, level, top);
        for (std::size_t column = 0; column < Timings; ++column) {
            auto* box = new QLineEdit(this);
            box->setObjectName(ControlName(BoxNames[column], level));
            box->setGeometry(ColumnLefts[column], top - 8, 49, 27);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The row's level and the column's timing, which the box has no label of its own for.
            box->setAccessibleName(
                QStringLiteral("%1 %2").arg(LevelName(level), QLatin1String(headings[column])));
            boxes_[index][column] = box;
        }
    }

    auto* okay = new QPushButton(QStringLiteral("OK"), this);
    okay->setObjectName(QStringLiteral("CmdOkay"));
    okay->setGeometry(80, 184, 97, 33);
    okay->setDefault(true);
    connect(okay, &QPushButton::clicked, this, &TimingDialog::Okay);

    auto* cancel = new QPushButton(tr("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    cancel->setGeometry(216, 184, 97, 33);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    ShowTimer();
}

void TimingDialog::ShowTimer() {
    for (std::size_t level = 0; level < boxes_.size(); ++level) {
        const auto fields = TimingFields(settings_.Times[level]);
        for (std::size_t column = 0; column < Timings; ++column) {
            boxes_[level][column]->setText(QString::number(*fields[column]));
        }
        levelMarks_[level]->setVisible(static_cast<std::int32_t>(level) == settings_.Skill);
    }
}

// Stores the twelve boxes, three levels by four timings, before the single save, and closes the
// dialog last.
void TimingDialog::Okay() {
    for (std::size_t level = 0; level < boxes_.size(); ++level) {
        const auto fields = TimingFields(settings_.Times[level]);
        for (std::size_t column = 0; column < Timings; ++column) {
            *fields[column] = ReadNumber(boxes_[level][column]->text().toStdString());
        }
    }
    storage_.SaveTimes(settings_, random_);
    accept();
}

}  // namespace zoruka
