#pragma once
// The Options dialog: the eight option flags, the device and the four field-slot keys of
// each side, and the isse key. OK stores and saves them; Cancel and the close box change
// nothing. The program icon at its foot opens the timing dialog, the button beside it the
// internet settings. A key chosen for two jobs is named in a warning below the foot, which the
// dialog grows to hold.

#include <array>

#include "dialogs/fixed_dialog.h"
#include "engine/game_settings.h"
#include "engine/seams.h"
#include "engine/services.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;

namespace zoruka {

class KeyList;

class OptionsDialog : public FixedDialog {
    Q_OBJECT

  public:
    OptionsDialog(GameSettings& settings, SettingsStorage& storage, RandomSource& random,
                  QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    static constexpr int FlagCount = 8;
    static constexpr int IsseList = SideCount * SlotCount;

    void BuildFlags();
    void BuildSide(int side);
    void BuildFoot();

    void ShowSide(int side);
    void ReadSide(int side, GameSettings& into) const;
    void ShowKeyClashes();
    void EnableKeyFrame(bool enabled, int side);
    KeyList* SlotList(int side, int slot) const;
    void Okay();
    void OpenTimingDialog();
    void OpenInternetDialog();

    GameSettings& settings_;
    SettingsStorage& storage_;
    RandomSource& random_;
    std::array<QCheckBox*, FlagCount> flagBoxes_{};
    std::array<QButtonGroup*, SideCount> deviceGroups_{};
    std::array<QGroupBox*, SideCount> keyFrames_{};
    std::array<KeyList*, IsseList + 1> keyLists_{};
    QLabel* keyClashes_ = nullptr;
};

}  // namespace zoruka
