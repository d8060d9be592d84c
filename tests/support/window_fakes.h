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

    WindowServices Services() { return {Storage, Help, Wave, Boxes, Dialogs, Clock}; }
};

}  // namespace zoruka::testing
