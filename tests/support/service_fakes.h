/*
 * Stands in for the services the game calls, so that a test can drive the game and then read what
 * was asked of them. Each fake notes a call in its public counters or lists, then gives the answer
 * or runs the hook the test has set. Answers and hooks are read at the call, so a test may change
 * them between steps. Nothing resets the records: they grow for as long as the fake lives.
 */
#pragma once
// Recording fakes of the services the game is handed from outside: the settings file, the help
// viewer, the wave output, message boxes and the dialogs.

#include <functional>
#include <string>
#include <vector>

#include "engine/services.h"

namespace zoruka::testing {

class FakeStorage final : public SettingsStorage {
  public:
    // Fills in the settings as a file would; while empty, Load leaves them as the caller passed
    // them.
    std::function<void(GameSettings&)> OnLoad;
    int Loads = 0;
    // One copy per save, taken at the call, so later changes to the live settings do not reach it.
    std::vector<GameSettings> SavedSetups;
    std::vector<GameSettings> SavedViews;
    std::vector<GameSettings> SavedNetworks;
    std::vector<GameSettings> SavedTimes;
    std::vector<GameSettings> SavedInternets;
    int ScoreSaves = 0;

    void Load(GameSettings& settings) override {
        ++Loads;
        if (OnLoad) {
            OnLoad(settings);
        }
    }
    void SaveSetup(const GameSettings& settings) override { SavedSetups.push_back(settings); }
    void SaveView(const GameSettings& settings) override { SavedViews.push_back(settings); }
    void SaveNetwork(const GameSettings& settings) override { SavedNetworks.push_back(settings); }
    void SaveInternet(const GameSettings& settings) override { SavedInternets.push_back(settings); }
    // Draws nothing from the random source, so a save does not shift the fractions that later
    // draws get.
    void SaveTimes(GameSettings& settings, RandomSource& /*random*/) override {
        SavedTimes.push_back(settings);
    }
    void SaveScores(GameSettings& /*settings*/, RandomSource& /*random*/) override { ++ScoreSaves; }
};

class FakeHelpViewer final : public HelpViewer {
  public:
    bool ShowAnswer = true;
    bool ReleaseAnswer = true;
    std::vector<std::string> Shown;
    std::vector<std::string> Released;

    bool ShowTopicFinder(const std::string& path) override {
        Shown.push_back(path);
        return ShowAnswer;
    }
    bool Release(const std::string& path) override {
        Released.push_back(path);
        return ReleaseAnswer;
    }
};

class FakeWaveOutput final : public WaveOutput {
  public:
    int Devices = 1;
    bool Answer = true;  // what each play reports
    std::vector<std::string> Played;
    int Prepares = 0;
    int Counts = 0;

    void Prepare() override { ++Prepares; }
    int CountDevices() override {
        ++Counts;
        return Devices;
    }
    // The path is kept even when Answer is false: Played lists attempts, not successes.
    bool PlayAsync(const std::string& path) override {
        Played.push_back(path);
        return Answer;
    }
};

class FakeMessageBoxes final : public MessageBoxes {
  public:
    std::vector<std::string> Shown;
    std::function<void()> OnShow;  // runs as the box opens
    // The text is recorded before OnShow runs, so a hook that opens a second box leaves Shown as
    // first, second.
    void ShowMessage(const std::string& text) override {
        Shown.push_back(text);
        if (OnShow) {
            OnShow();
        }
    }
};

class FakeDialogs final : public GameDialogs {
  public:
    int Options = 0;
    int Scores = 0;
    // What the player changes in the Options dialog, when a test gives it.
    std::function<void()> OnOptions;
    // The hook runs inside the call, so its changes are in place when the caller goes on.
    void ShowOptions() override {
        ++Options;
        if (OnOptions) {
            OnOptions();
        }
    }
    void ShowScores() override { ++Scores; }
};

}  // namespace zoruka::testing
