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
};

}  // namespace zoruka
