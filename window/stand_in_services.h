#pragma once
// Stand-ins for the services the game session (app/game_session.h) hands the window: no
// settings file, no help document, no sound, no dialogs. The benchmarks and the test programs
// that run a window of their own without those services use them.

#include "engine/services.h"

namespace zoruka {

// Leaves the settings at their initial values and stores nothing.
class NoSettingsStorage final : public SettingsStorage {
  public:
    void Load(GameSettings& /*settings*/) override {}
    void SaveSetup(const GameSettings& /*settings*/) override {}
    void SaveView(const GameSettings& /*settings*/) override {}
    void SaveNetwork(const GameSettings& /*settings*/) override {}
    void SaveInternet(const GameSettings& /*settings*/) override {}
    void SaveTimes(GameSettings& /*settings*/, RandomSource& /*random*/) override {}
    void SaveScores(GameSettings& /*settings*/, RandomSource& /*random*/) override {}
};

// There is no help document to show; there is always nothing left to release.
class NoHelpViewer final : public HelpViewer {
  public:
    bool ShowTopicFinder(const std::string& /*helpPath*/) override { return false; }
    bool Release(const std::string& /*helpPath*/) override { return true; }
};

class NoWaveOutput final : public WaveOutput {
  public:
    int CountDevices() override { return 0; }
    bool PlayAsync(const std::string& /*path*/) override { return false; }
};

class NoGameDialogs final : public GameDialogs {
  public:
    void ShowOptions() override {}
    void ShowScores() override {}
};

}  // namespace zoruka
