/*
 * Runs each dialog as a local object whose exec() blocks until it closes; the settings, storage
 * and random source are held by reference, so they must outlive this object.
 */
#include "dialogs/settings_dialogs.h"

#include "dialogs/options_dialog.h"
#include "dialogs/scores_dialog.h"

namespace zoruka {

SettingsDialogs::SettingsDialogs(QWidget* parent, GameSettings& settings, SettingsStorage& storage,
                                 RandomSource& random)
    : parent_(parent), settings_(settings), storage_(storage), random_(random) {}

void SettingsDialogs::ShowOptions() {
    OptionsDialog dialog(settings_, storage_, random_, parent_);
    dialog.exec();
}

void SettingsDialogs::ShowScores() {
    ScoresDialog dialog(settings_, storage_, random_, parent_);
    dialog.exec();
}

}  // namespace zoruka
