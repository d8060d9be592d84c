#pragma once
// What the board window is handed from outside, so that tests and benchmarks give fakes.

#include "engine/seams.h"
#include "engine/services.h"

namespace zoruka {

struct WindowServices {
    SettingsStorage& storage;
    HelpViewer& help;
    WaveOutput& waveOutput;
    MessageBoxes& boxes;
    GameDialogs& dialogs;
    TickSource& clock;
    RandomSource& random;  // the program's one generator: deals, the computer, saved scores
};

}  // namespace zoruka
