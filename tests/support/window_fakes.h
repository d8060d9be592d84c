#pragma once
// The board window's services, all of them recording fakes, on a manual clock.

#include "engine/sources.h"
#include "tests/support/service_fakes.h"
#include "window/window_services.h"

namespace zoruka::testing {

struct FakeServices {
    FakeStorage Storage;
    FakeHelpViewer Help;
    FakeWaveOutput Wave;
    FakeMessageBoxes Boxes;
    FakeDialogs Dialogs;
    ManualTickSource Clock{1000};
    SeededRandom Random{1};
    GameSettings Settings = InitialSettings();

    // The window's boxes are these fakes unless real ones are given.
    WindowServices Services(MessageBoxes* realBoxes = nullptr) {
        return {Storage, Help,  Wave,  realBoxes != nullptr ? *realBoxes : Boxes,
                Dialogs, Clock, Random};
    }
};

}  // namespace zoruka::testing
