#include "window/window_outside.h"

#include <QApplication>
#include <utility>

#include "engine/sound_rules.h"

namespace zoruka {

WindowOutside::WindowOutside(QTimer& masterClock, GameSettings& settings, RandomSource& random,
                             WaveOutput& waveOutput, MessageBoxes& boxes, SettingsStorage& storage,
                             GameFolders folders)
    : masterClock_(masterClock),
      settings_(settings),
      random_(random),
      waveOutput_(waveOutput),
      boxes_(boxes),
      storage_(storage),
      folders_(std::move(folders)) {}

void WindowOutside::SwitchMasterClock(bool on) {
    if (on) {
        masterClock_.start();
    } else {
        masterClock_.stop();
    }
}

void WindowOutside::PlaySound(GameSound sound) {
    PlayWave(settings_, waveOutput_, boxes_, SoundPath(folders_, sound));
}

void WindowOutside::Beep(int /*side*/) {
    // Whoever fouled, the beep sounds from this machine's speaker; a link in between sends a
    // remote side's beep to that side's machine instead.
    QApplication::beep();
}

void WindowOutside::SaveScores() {
    storage_.SaveScores(settings_, random_);
}

}  // namespace zoruka
