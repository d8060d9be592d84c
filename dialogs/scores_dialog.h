#pragma once
// The Scores dialog: wins, losses, draws and win rates per level and in total, the mark of
// the current level, and Clear buttons that act at once; below them each level's records.

#include <array>

#include "dialogs/fixed_dialog.h"
#include "engine/game_settings.h"
#include "engine/seams.h"

class QLabel;
class QPushButton;

namespace zoruka {

class ScoresDialog : public FixedDialog {
    Q_OBJECT

  public:
    ScoresDialog(GameSettings& settings, RandomSource& random, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    static constexpr int kRows = kLevelCount + 1;

    struct RowLabels {
        QLabel* win = nullptr;
        QLabel* lose = nullptr;
        QLabel* draw = nullptr;
        QLabel* rate = nullptr;
    };

    struct RecordLabels {
        QLabel* streak = nullptr;
        QLabel* longest = nullptr;
        QLabel* fastest = nullptr;
    };

    void AddRecordRows();
    void ShowScore();
    void Clear(int row);

    GameSettings& settings_;
    RandomSource& random_;
    std::array<QWidget*, kLevelCount> levelMarks_{};
    std::array<RowLabels, kRows> rows_{};
    std::array<RecordLabels, kLevelCount> records_{};
};

}  // namespace zoruka
