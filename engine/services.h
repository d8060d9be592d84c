#pragma once
// What the board window is given from outside: the help viewer, wave output, message boxes,
// the settings file and the dialogs. Each has a real implementation and a fake for tests.

#include <string>

#include "engine/game_settings.h"
#include "engine/seams.h"

namespace zoruka {

// The help viewer's two requests, each answering success.
class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    virtual bool ShowTopicFinder(const std::string& helpPath) = 0;  // contents, index, search
    virtual bool Release(const std::string& helpPath) = 0;          // closes the viewer
};

class WaveOutput {
  public:
    virtual ~WaveOutput() = default;
    // Starts readying the output for the first play and returns at once; counting the
    // devices and playing wait for it to finish. Called as a match starts, well before its
    // first sound; an output that needs no readying ignores it.
    virtual void Prepare() {}
    virtual int CountDevices() = 0;
    // Starts the file playing, cutting off a sound still playing; false when it cannot play.
    virtual bool PlayAsync(const std::string& path) = 0;
};

// A plain message box: one fixed text, an OK button, no icon, titled with the program's name.
// Returns when the box is closed.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

// The one way every part of the game saves the settings record: the board window, the
// Options, timing and Scores dialogs, and network play. Each save is one replacement of the
// file.
class SettingsStorage {
  public:
    virtual ~SettingsStorage() = default;
    // Setup, then timings, then scores and records, then how the board is shown, then how
    // this machine plays over a network and over the internet.
    virtual void Load(GameSettings& settings) = 0;
    virtual void SaveSetup(const GameSettings& settings) = 0;
    virtual void SaveView(const GameSettings& settings) = 0;
    // The port hosted on and the address joined last.
    virtual void SaveNetwork(const GameSettings& settings) = 0;
    // How this machine hosts over the internet.
    virtual void SaveInternet(const GameSettings& settings) = 0;
    // The timings of every level, each with a fresh salt.
    virtual void SaveTimes(GameSettings& settings, RandomSource& random) = 0;
    // The tallies and the records together, as a match ends or the scores are cleared.
    virtual void SaveScores(GameSettings& settings, RandomSource& random) = 0;
};

class GameDialogs {
  public:
    virtual ~GameDialogs() = default;
    virtual void ShowOptions() = 0;  // modal; returns when closed
    virtual void ShowScores() = 0;
};

}  // namespace zoruka
