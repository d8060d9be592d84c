#pragma once
// The sound output is a module of its own, loaded when a match first needs it, so that Qt
// Multimedia and the sound server's client libraries are no part of the program's start. The
// program and the module agree on these names.

#include <string>
#include <vector>

#include "engine/services.h"

namespace zoruka {

// The module's file, beside the program or in the installed tree's module folder.
inline constexpr const char* SoundModuleFile = "zoruka_sound.so";

// The module's one function: a new wave output that has read the files ahead of their first
// play. The caller owns it and keeps the module loaded while it lives.
using CreateWaveOutput = WaveOutput* (*)(const std::vector<std::string>& preload);
inline constexpr const char* CreateWaveOutputSymbol = "zoruka_create_wave_output";

}  // namespace zoruka
