#pragma once
// What a match makes happen outside the board, as the window does it: the master clock timer,
// the wave files, the beep and saving the scores.

#include <QTimer>
#include <string>

#include "engine/game_files.h"
#include "engine/game_settings.h"
#include "engine/seams.h"
#include "engine/services.h"

namespace zoruka {

class WindowOutside final : public MatchOutside {
  public:
    WindowOutside(QTimer& masterClock, GameSettings& settings, RandomSource& random,
                  WaveOutput& waveOutput, MessageBoxes& boxes, SettingsStorage& storage,
                  GameFolders folders);

    void SwitchMasterClock(bool on) override;
    // As a match starts: the wave output gets ready for the match's sounds while the
    // countdown runs, when sound is on.
    void PrepareSound();
    // The wave devices are counted before the first sound tried, once in the program's run.
    void PlaySound(GameSound sound) override;
    void Beep(int side) override;
    void SaveScores() override;

  private:
    QTimer& masterClock_;
    GameSettings& settings_;
    RandomSource& random_;
    WaveOutput& waveOutput_;
    MessageBoxes& boxes_;
    SettingsStorage& storage_;
    GameFolders folders_;
    bool devicesCounted_ = false;
};

}  // namespace zoruka
