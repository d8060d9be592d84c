#pragma once
// The board window's services, all of them recording fakes, on a manual clock, and the window
// on them with the steps every window test takes.

#include <QtTest>
#include <functional>
#include <memory>
#include <utility>

#include "engine/match_clock.h"
#include "engine/sources.h"
#include "tests/support/service_fakes.h"
#include "window/board_window.h"
#include "window/message_boxes.h"
#include "window/window_services.h"

namespace zoruka::testing {

struct FakeServices {
    FakeStorage Storage;
    FakeHelpViewer Help;
    FakeWaveOutput Wave;
    FakeMessageBoxes Boxes;
    // As the game opens its boxes: one at a time, each text once.
    OneBoxAtATime BoxesInTurn{Boxes};
    FakeDialogs Dialogs;
    ManualTickSource Clock{1000};
    SeededRandom Random{1};
    GameSettings Settings = InitialSettings();

    // The window's boxes are these fakes, in turn, unless real ones are given.
    WindowServices Services(MessageBoxes* realBoxes = nullptr) {
        return {Storage, Help,  Wave,  realBoxes != nullptr ? *realBoxes : BoxesInTurn,
                Dialogs, Clock, Random};
    }
};

// A board window on the fakes; settingsFile stands in for what the settings file holds.
struct WindowOnFakes {
    explicit WindowOnFakes(std::function<void(GameSettings&)> settingsFile = {},
                           MessageBoxes* realBoxes = nullptr) {
        Fakes.Storage.OnLoad = std::move(settingsFile);
        Window = std::make_unique<BoardWindow>(Fakes.Settings, Fakes.Services(realBoxes));
    }

    Table& MatchTable() { return Window->MatchTable(); }
    Match& Record() { return MatchTable().Record; }
    void Tick() {
        MasterClockTick(MatchTable());
        Window->ShowChanges();
    }
    // From the start through the three lamps to the flip.
    void StartAndPlay() {
        Window->Menus().Start->trigger();
        for (int step = 0; step < 4; ++step) {
            Fakes.Clock.Advance(CountdownStepTime);
            Tick();
        }
        QCOMPARE(Record().State, StatePlaying);
    }

    FakeServices Fakes;
    std::unique_ptr<BoardWindow> Window;
};

}  // namespace zoruka::testing
