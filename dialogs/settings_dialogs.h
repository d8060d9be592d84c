#pragma once
// The board window's way into the Options and Scores dialogs. Each opening builds its dialog
// afresh, runs it modally and discards it on close; each saves through the game's one
// settings storage; the board's master clock keeps ticking
// meanwhile, so a match left running behind the Scores dialog goes on.

#include "engine/game_settings.h"
#include "engine/seams.h"
#include "engine/services.h"

class QWidget;

namespace zoruka {

class SettingsDialogs : public GameDialogs {
  public:
    SettingsDialogs(QWidget* parent, GameSettings& settings, SettingsStorage& storage,
                    RandomSource& random);

    // Only while no match runs: the options, the keys and the timings stay fixed in a match.
    void ShowOptions() override;
    void ShowScores() override;

  private:
    QWidget* parent_;
    GameSettings& settings_;
    SettingsStorage& storage_;
    RandomSource& random_;
};

}  // namespace zoruka
