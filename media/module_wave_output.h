#pragma once
// The game's wave output as the program sees it: the sound module (media/sound_module.h) is
// loaded, the sound files read and the devices counted on a thread of its own once Prepare is
// called, which a match does as it starts; the window opens without any of it.

#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "engine/services.h"

namespace zoruka {

class ModuleWaveOutput final : public WaveOutput {
  public:
    // The module's path and the sound files to read with it.
    ModuleWaveOutput(std::string modulePath, std::vector<std::string> preload);
    ~ModuleWaveOutput() override;
    ModuleWaveOutput(const ModuleWaveOutput&) = delete;
    ModuleWaveOutput& operator=(const ModuleWaveOutput&) = delete;

    void Prepare() override;
    // The devices the sound server offers, counted once as the module is loaded; none when
    // the module cannot be loaded. Waits for the loading, starting it if need be.
    int CountDevices() override;
    // Waits for the loading as CountDevices does; false when the module cannot be loaded.
    bool PlayAsync(const std::string& path) override;

  private:
    void Load();
    void WaitForModule();

    std::string modulePath_;
    std::vector<std::string> preload_;
    // The sound server's client lives on the thread that first asks for its devices, and
    // keeps answering it there: the thread stays, with its event loop, as long as the output.
    QThread loader_;
    QObject* onLoader_;
    QSemaphore loaded_;
    bool started_ = false;
    bool waited_ = false;
    std::unique_ptr<WaveOutput> output_;
    int devices_ = 0;
};

}  // namespace zoruka
