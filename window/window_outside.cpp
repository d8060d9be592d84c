#include "window/window_outside.h"

#include <QApplication>
#include <utility>

#include "engine/sound_rules.h"

namespace zoruka {

WindowOutside::WindowOutside(QTimer& masterClock, GameSettings& settings, RandomSource& random,
                             WaveOutput& waveOutput, MessageBoxes& boxes, SettingsStorage& storage,
                             std::string programDir)
    : masterClock_(masterClock),
      settings_(settings),
      random_(random),
      waveOutput_(waveOutput),
      boxes_(boxes),
      storage_(storage),
      programDir_(std::move(programDir)) {}

void WindowOutside::SwitchMasterClock(bool on) {
    if (on) {
        masterClock_.start();
    } else {
        masterClock_.stop();
    }
}

void WindowOutside::PlaySound(GameSound sound) {
    PlayWave(settings_, waveOutput_, boxes_, SoundPath(programDir_, sound));
}

void WindowOutside::Beep() {
    QApplication::beep();
}

void WindowOutside::SaveScores() {
    storage_.SaveScores(settings_, random_);
}

}  // namespace zoruka
