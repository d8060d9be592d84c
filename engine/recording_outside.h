#pragma once
// A MatchOutside that only remembers what the match asked for: for simulations and tests.

#include <functional>
#include <vector>

#include "engine/seams.h"

namespace zoruka {

class RecordingOutside final : public MatchOutside {
  public:
    void SwitchMasterClock(bool on) override { ClockOn = on; }
    void PlaySound(GameSound sound) override {
        Sounds.push_back(sound);
        if (OnSound) {
            OnSound(sound);
        }
    }
    void Beep(int side) override { Beeps.push_back(side); }
    void SaveScores() override { ++ScoreSaves; }

    bool ClockOn = false;
    std::vector<GameSound> Sounds;
    std::vector<int> Beeps;  // the side of each beep
    int ScoreSaves = 0;
    std::function<void(GameSound)> OnSound;  // runs inside the play, as a message box would
};

}  // namespace zoruka
