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

// The record as the file keeps it: without the salts and checks, which each save draws
// afresh, and with the key caps and full screen switches as their meaning, the form a save
// writes them in.
GameSettings SavedForm(const GameSettings& settings);

// Empty when every field of read (the whole record) is what saved holds, as the file keeps
// it; otherwise both, described.
std::string SavedDifference(const GameSettings& read, const GameSettings& saved);

// Puts the bytes in a settings file inside folder, loads it and checks the values are ones the
// loaders may give; then saves each section over it in turn and checks after every save that
// a fresh load gives back the whole record. Also checks the number and record readers on each line
// of the bytes. Gives what went wrong, or the empty text.
std::string CheckSettingsFileBytes(std::string_view bytes, const std::string& folder);

}  // namespace zoruka
