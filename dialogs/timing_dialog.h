#pragma once
// The timing dialog: the four timings of each level in free-text boxes, stored and saved on
// OK alone.

#include <array>

#include "dialogs/fixed_dialog.h"
#include "engine/game_settings.h"
#include "engine/seams.h"
#include "engine/services.h"

class QLineEdit;

namespace zoruka {

class TimingDialog : public FixedDialog {
    Q_OBJECT

  public:
    TimingDialog(GameSettings& settings, SettingsStorage& storage, RandomSource& random,
                 QWidget* parent = nullptr);

  private:
    // Paso, Open, Foul, Lock.
    static constexpr int Timings = 4;
    using LevelBoxes = std::array<QLineEdit*, Timings>;

    void ShowTimer();
    void Okay();

    GameSettings& settings_;
    SettingsStorage& storage_;
    RandomSource& random_;
    std::array<QWidget*, LevelCount> levelMarks_{};
    std::array<LevelBoxes, LevelCount> boxes_{};
};

}  // namespace zoruka
