#pragma once
// What must hold for any bytes found in the settings file, shared by the fuzzer and by the
// test that replays its corpus.

#include <string>
#include <string_view>

#include "engine/game_settings.h"

namespace zoruka {

// Every field of the record as one line of text, so that two records compare with a readable
// difference. Salts and checks are left out on request: they differ between saves by design.
std::string DescribeSettings(const GameSettings& settings, bool withSaltsAndChecks = true);

// Puts the bytes in a settings file inside folder, loads it and checks the values are ones the
// loaders may give; then saves every section over it and checks that a fresh load gives back
// what was saved. Also checks the number and record readers on each line of the bytes.
// Gives what went wrong, or the empty text.
std::string CheckSettingsFileBytes(std::string_view bytes, const std::string& folder);

}  // namespace zoruka
