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

void WindowOutside::PrepareSound() {
    if (settings_.Sound != 0) {
        waveOutput_.Prepare();
    }
}

void WindowOutside::PlaySound(GameSound sound) {
    if (settings_.Sound != 0 && !std::exchange(devicesCounted_, true)) {
        settings_.WaveDevices = waveOutput_.CountDevices();
    }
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
