/*
 * Passes each call of the engine's storage interface straight to a free settings-file function,
 * keeping no state between calls.
 */
#pragma once
// The game's access to the settings file.

#include "engine/services.h"
#include "settings/settings_file.h"

namespace zoruka {

class FileSettingsStorage final : public SettingsStorage {
  public:
    void Load(GameSettings& settings) override { LoadSettingsFile(settings); }
    // Without zoruka:: the bare name would find this member first and call itself without end; the
    // saves below need it too.
    void SaveSetup(const GameSettings& settings) override { zoruka::SaveSetup(settings); }
    void SaveView(const GameSettings& settings) override { zoruka::SaveView(settings); }
    void SaveNetwork(const GameSettings& settings) override { zoruka::SaveNetwork(settings); }
    void SaveInternet(const GameSettings& settings) override { zoruka::SaveInternet(settings); }
    // The record is not const here, so the save may change the caller's copy.
    void SaveTimes(GameSettings& settings, RandomSource& random) override {
        zoruka::SaveTimes(settings, random);
    }
    void SaveScores(GameSettings& settings, RandomSource& random) override {
        zoruka::SaveScores(settings, random);
    }
};

}  // namespace zoruka
