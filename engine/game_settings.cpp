#include "engine/game_settings.h"

#include <algorithm>
#include <limits>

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

ScoreTally& CurrentTally(GameSettings& settings) {
    return TallyOfLevel(settings, settings.Skill);
}

LevelRecords& CurrentRecords(GameSettings& settings) {
    return RecordsOfLevel(settings, settings.Skill);
}

// cppcheck-suppress constParameter ; the tally is handed out to be counted
ScoreTally& TallyOfLevel(GameSettings& settings, int level) {
    return settings.Scores[LevelIndex(level)];
}

// cppcheck-suppress constParameter ; the records are handed out to be counted
LevelRecords& RecordsOfLevel(GameSettings& settings, int level) {
    return settings.Records[LevelIndex(level)];
}

void CountRecords(LevelRecords& records, bool won, std::int64_t playTime) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    if (!won) {
        records.Streak = 0;
        return;
    }
    records.Streak = records.Streak < most ? records.Streak + 1 : most;
    records.LongestStreak = std::max(records.LongestStreak, records.Streak);
    // 0 stands for no win yet, so a win at the very flip counts as one millisecond.
    const auto time = static_cast<std::int32_t>(std::clamp<std::int64_t>(playTime, 1, most));
    if (records.FastestWin <= 0 || time < records.FastestWin) {
        records.FastestWin = time;
    }
}

}  // namespace zoruka
