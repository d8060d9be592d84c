#pragma once
// Recording fakes of what the board window is handed from outside.

#include <functional>
#include <string>
#include <vector>

#include "engine/services.h"
#include "engine/sources.h"
#include "window/window_services.h"

namespace zoruka {

class FakeStorage final : public SettingsStorage {
  public:
    std::function<void(GameSettings&)> onLoad;
    int loads = 0;
    std::vector<GameSettings> savedSetups;
    std::vector<GameSettings> savedViews;
    int scoreSaves = 0;

    void Load(GameSettings& settings) override {
        ++loads;
        if (onLoad) {
            onLoad(settings);
        }
    }
    void SaveSetup(const GameSettings& settings) override { savedSetups.push_back(settings); }
    void SaveView(const GameSettings& settings) override { savedViews.push_back(settings); }
    void SaveScores(GameSettings& /*settings*/, RandomSource& /*random*/) override { ++scoreSaves; }
};

class FakeHelpViewer final : public HelpViewer {
  public:
    bool showAnswer = true;
    bool releaseAnswer = true;
    std::vector<std::string> shown;
    std::vector<std::string> released;

    bool ShowTopicFinder(const std::string& path) override {
        shown.push_back(path);
        return showAnswer;
    }
    bool Release(const std::string& path) override {
        released.push_back(path);
        return releaseAnswer;
    }
};

class FakeWaveOutput final : public WaveOutput {
  public:
    int devices = 1;
    bool playAnswer = true;
    std::vector<std::string> played;

    int CountDevices() override { return devices; }
    bool PlayAsync(const std::string& path) override {
        played.push_back(path);
        return playAnswer;
    }
};

class FakeMessageBoxes final : public MessageBoxes {
  public:
    std::vector<std::string> shown;
    std::function<void()> onShow;  // runs as the box opens
    void ShowMessage(const std::string& text) override {
        shown.push_back(text);
        if (onShow) {
            onShow();
        }
    }
};

class FakeDialogs final : public GameDialogs {
  public:
    int options = 0;
    int scores = 0;
    void ShowOptions() override { ++options; }
    void ShowScores() override { ++scores; }
};

struct FakeServices {
    FakeStorage storage;
    FakeHelpViewer help;
    FakeWaveOutput wave;
    FakeMessageBoxes boxes;
    FakeDialogs dialogs;
    ManualTickSource clock{1000};
    SeededRandom random{1};
    GameSettings settings = InitialSettings();

    // The window's boxes are these fakes unless real ones are given.
    WindowServices Services(MessageBoxes* realBoxes = nullptr) {
        return {storage, help,  wave,  realBoxes != nullptr ? *realBoxes : boxes,
                dialogs, clock, random};
    }
};

}  // namespace zoruka
