#pragma once
// What the board window is handed from outside, so that tests and benchmarks give fakes.

#include "engine/seams.h"
#include "engine/services.h"

namespace zoruka {

struct WindowServices {
    SettingsStorage& Storage;
    HelpViewer& Help;
    WaveOutput& Wave;
    MessageBoxes& Boxes;
    GameDialogs& Dialogs;
    TickSource& Clock;
    RandomSource& Random;  // the program's one generator: deals, the computer, saved scores
};

}  // namespace zoruka
