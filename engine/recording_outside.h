#pragma once
// A MatchOutside that only remembers what the match asked for: for simulations and tests.

#include <functional>
#include <vector>

#include "engine/seams.h"

namespace zoruka {

class RecordingOutside final : public MatchOutside {
  public:
    void SwitchMasterClock(bool on) override { clockOn = on; }
    void PlaySound(GameSound sound) override {
        sounds.push_back(sound);
        if (onSound) {
            onSound(sound);
        }
    }
    void Beep() override { ++beeps; }
    void SaveScores() override { ++scoreSaves; }

    bool clockOn = false;
    std::vector<GameSound> sounds;
    int beeps = 0;
    int scoreSaves = 0;
    std::function<void(GameSound)> onSound;  // runs inside the play, as a message box would
};

}  // namespace zoruka
