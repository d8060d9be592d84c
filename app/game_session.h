#pragma once
// One run of the game: the settings record, the random generator and the real services, wired
// to the board window and to the Options and Scores dialogs, which all share that one record.

#include <functional>

#include "app/network_play.h"
#include "dialogs/settings_dialogs.h"
#include "engine/game_settings.h"
#include "engine/services.h"
#include "engine/sources.h"
#include "media/help_viewer.h"
#include "media/module_wave_output.h"
#include "net/internet_module.h"
#include "settings/file_settings_storage.h"
#include "window/board_window.h"
#include "window/message_boxes.h"

namespace zoruka {

// The window's menus open the dialogs through the session, because the dialogs sit on the
// window and so can only be made once it exists.
class GameSession final : public GameDialogs {
  public:
    GameSession();

    void Show();
    // Runs `then` once the board's first frame is on the screen: for what that frame does not
    // need.
    void AfterFirstFrame(const std::function<void()>& then);
    // Brings the board window, and a dialog open over it, in front of the desktop's windows, as
    // when the player starts the game again while it runs.
    void BringForward();

    void ShowOptions() override;
    void ShowScores() override;

  private:
    GameSettings settings_ = InitialSettings();
    // Every run deals differently.
    SeededRandom random_{ClockSeed()};
    SteadyTickSource clock_;
    FileSettingsStorage storage_;
    HelpWindowViewer help_;
    ModuleWaveOutput waveOutput_;
    PlainMessageBoxes plainBoxes_;
    OneBoxAtATime boxes_{plainBoxes_};
    BoardWindow window_;
    SettingsDialogs dialogs_;
    // Loaded when a player first hosts or joins over the internet.
    InternetModule internetModule_;
    NetworkPlay network_;
};

}  // namespace zoruka
