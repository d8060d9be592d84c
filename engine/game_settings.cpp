#include "engine/game_settings.h"

namespace zoruka {

GameSettings InitialSettings() {
    GameSettings s;
    s.Sound = FlagOn;
    s.Beep = FlagOn;
    s.Count = FlagOn;
    s.Right = FlagOff;
    s.Joker = FlagOn;
    s.Joint = FlagOn;
    s.Whole = FlagOn;
    s.Candy = FlagOn;
    s.Skill = 0;
    s.Isse = 13;
    s.SkipSoundError = 0;
    s.Device = {DeviceMouse, DevicePaso};
    s.KeyCode = {{{74, 75, 76, 186}, {65, 83, 68, 70}}};
    s.Times.fill(DefaultLevelTimes);
    return s;
}

static std::size_t LevelIndex(std::int32_t skill) {
    return skill >= 0 && skill < LevelCount ? static_cast<std::size_t>(skill) : 0;
}

const LevelTimes& CurrentTimes(const GameSettings& settings) {
    return settings.Times[LevelIndex(settings.Skill)];
}

// cppcheck-suppress constParameter ; the tally is handed out to be counted
ScoreTally& CurrentTally(GameSettings& settings) {
    return settings.Scores[LevelIndex(settings.Skill)];
}

int HumanSideCount(const GameSettings& s) {
    return (IsHumanSide(s, 0) ? 1 : 0) + (IsHumanSide(s, 1) ? 1 : 0);
}

}  // namespace zoruka
