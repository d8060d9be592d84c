#pragma once
// When a game sound is played and how a failed play is reported.

#include <string>

#include "engine/game_files.h"
#include "engine/game_settings.h"
#include "engine/seams.h"
#include "engine/services.h"

namespace zoruka {

inline constexpr const char* SoundErrorText = "サウンド・エラー";

// The wave file of each sound, beside the program or in the installed data folder.
const char* SoundFileName(GameSound sound);
std::string SoundPath(const GameFolders& folders, GameSound sound);

// Plays when an output device was found (counted once, as the first sound was due) and Sound
// is on; a failed play shows
// the sound error box unless SkipSoundError is exactly -1.
void PlayWave(const GameSettings& settings, WaveOutput& output, MessageBoxes& boxes,
              const std::string& path);

}  // namespace zoruka
