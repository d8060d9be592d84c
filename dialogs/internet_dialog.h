#pragma once
// The internet settings, opened from the Options dialog: whether a host asks its router to open
// the match's port, and the STUN and TURN servers that help two players through their NATs,
// blank unless the player names servers someone runs for them. OK checks and saves them;
// Cancel and the close box change nothing.

#include "dialogs/fixed_dialog.h"
#include "engine/game_settings.h"
#include "engine/services.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zoruka {

class InternetDialog : public FixedDialog {
    Q_OBJECT

  public:
    InternetDialog(GameSettings& settings, SettingsStorage& storage, QWidget* parent = nullptr);

  private:
    void Okay();
    void ShowProblem(const QString& text, QWidget* where);

    GameSettings& settings_;
    SettingsStorage& storage_;
    QCheckBox* useRouter_ = nullptr;
    QLineEdit* stunServer_ = nullptr;
    QSpinBox* stunPort_ = nullptr;
    QLineEdit* turnServer_ = nullptr;
    QSpinBox* turnPort_ = nullptr;
    QLineEdit* turnUser_ = nullptr;
    QLineEdit* turnPassword_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace zoruka
