#pragma once
// The Scores dialog: wins, losses, draws and win rates per level and in total, the mark of
// the current level, and Clear buttons that act at once; below them each level's records.

#include <array>

#include "dialogs/fixed_dialog.h"
#include "engine/game_settings.h"
#include "engine/seams.h"
#include "engine/services.h"

class QLabel;
class QPushButton;

namespace zoruka {

class ScoresDialog : public FixedDialog {
    Q_OBJECT

  public:
    ScoresDialog(GameSettings& settings, SettingsStorage& storage, RandomSource& random,
                 QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    static constexpr int Rows = LevelCount + 1;

    struct RowLabels {
        QLabel* Win = nullptr;
        QLabel* Lose = nullptr;
        QLabel* Draw = nullptr;
        QLabel* Rate = nullptr;
    };

    struct RecordLabels {
        QLabel* Streak = nullptr;
        QLabel* Longest = nullptr;
        QLabel* Fastest = nullptr;
    };

    void AddRecordRows();
    void ShowScore();
    void Clear(int row);

    GameSettings& settings_;
    SettingsStorage& storage_;
    RandomSource& random_;
    std::array<QWidget*, LevelCount> levelMarks_{};
    std::array<RowLabels, Rows> rows_{};
    std::array<RecordLabels, LevelCount> records_{};
};

}  // namespace zoruka
