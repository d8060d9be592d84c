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
};

}  // namespace zoruka
