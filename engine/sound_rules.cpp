/*
 * Finds the wave file of a game sound and plays it under the player's sound settings.
 */
#include "engine/sound_rules.h"

namespace zoruka {

const char* SoundFileName(GameSound sound) {
    switch (sound) {
        case GameSound::Countdown:
            return "Issenose.wav";
        case GameSound::Win:
            return "Yattaa.wav";
        case GameSound::Lose:
            return "Moikkai.wav";
        case GameSound::Draw:
            return "Hikiwake.wav";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::string SoundPath(const GameFolders& folders, GameSound sound) {
    return FindGameFile(folders, SoundFileName(sound));
}

void PlayWave(const GameSettings& settings, WaveOutput& output, MessageBoxes& boxes,
              const std::string& path) {
    if (!SoundOn(settings)) {
        return;
    }
    // The play is attempted whatever SkipSoundError says; the setting only suppresses the box,
    // which holds the caller until closed.
    if (!output.PlayAsync(path) && !SkipSoundErrorOn(settings)) {
        boxes.ShowMessage(SoundErrorText);
    }
}

}  // namespace zoruka
