// Prints the totals of a fixed set of seeded matches: results, ticks and random draws at each
// level, between two computers and with a person pressing at random. Any change to the rules'
// behaviour changes these lines; a refactoring must leave them exactly as they are.

#include <cstdint>
#include <cstdio>
#include <random>

#include "engine/headless_match.h"
#include "tests/engine/board_presses.h"

namespace zoruka {
namespace {

constexpr int SeedsPerRow = 40;
constexpr std::int64_t TickLimit = 20'000;

// Each level gets timings of its own (think, open, foul, lock), so that the rows differ.
constexpr LevelTimes TimesByLevel[LevelCount] = {
    {1500, 1200, 1000, 3000, 0, 0}, {1000, 1000, 1000, 3000, 0, 0}, {400, 700, 2000, 1500, 0, 0}};

struct Variant {
    const char* Name;
    std::int32_t Whole;
    std::int32_t Joker;
    std::int32_t Joint;
    std::int32_t LowerDevice;
};

constexpr Variant Variants[] = {
    {"computers", FlagOn, FlagOn, FlagOff, DevicePaso},
    {"computers-part-end", FlagOff, FlagOn, FlagOff, DevicePaso},
    {"computers-no-joker-joint", FlagOn, FlagOff, FlagOn, DevicePaso},
    {"mouse-person", FlagOn, FlagOn, FlagOn, DeviceMouse},
    {"keyboard-person", FlagOff, FlagOn, FlagOff, DeviceKeybd},
};

// A person who presses now and then: a random control with a random button, or a random key
// among the side's keys and the isse key.
void PressAtRandom(Table& table, std::mt19937& person) {
    if (person() % 4 != 0) {
        return;
    }
    const GameSettings& settings = table.Settings;
    if (PlaysWithMouse(settings, 0)) {
        constexpr int buttons[] = {LeftButton, RightButton, MiddleButton};
        testing::ClickControl(table, static_cast<int>(person() % ControlCount),
                              buttons[person() % 3]);
    } else {
        const std::uint32_t pick = person() % (SlotCount + 1);
        testing::PressKeyCode(table, pick == SlotCount ? settings.Isse : settings.KeyCode[0][pick]);
    }
}

void PrintRow(int level, const Variant& variant) {
    std::int64_t results[3] = {};  // draw, lower, upper
    std::int64_t unfinished = 0;
    std::int64_t ticks = 0;
    std::int64_t draws = 0;
    for (int seed = 1; seed <= SeedsPerRow; ++seed) {
        GameSettings settings = InitialSettings();
        settings.Skill = level;
        settings.Times[static_cast<std::size_t>(level)] = TimesByLevel[level];
        settings.Whole = variant.Whole;
        settings.Joker = variant.Joker;
        settings.Joint = variant.Joint;
        settings.Device = {variant.LowerDevice, DevicePaso};
        HeadlessMatch match(settings, static_cast<std::uint64_t>(seed));
        std::mt19937 person(static_cast<std::uint32_t>(seed));
        match.Start();
        const MatchResult result = match.RunToEnd(TickLimit, [&](Table& table) {
            if (variant.LowerDevice != DevicePaso) {
                PressAtRandom(table, person);
            }
        });
        if (result == MatchResult::None) {
            ++unfinished;
        } else {
            ++results[static_cast<int>(result) + 1];
        }
        ticks += match.Ticks();
        draws += match.Draws();
    }
    std::printf(
        "level %d %-24s lower %3lld upper %3lld draw %3lld unfinished %lld ticks %8lld "
        "draws %8lld\n",
        level, variant.Name, static_cast<long long>(results[1]), static_cast<long long>(results[2]),
        static_cast<long long>(results[0]), static_cast<long long>(unfinished),
        static_cast<long long>(ticks), static_cast<long long>(draws));
}

}  // namespace
}  // namespace zoruka

int main() {
    for (int level = 0; level < zoruka::LevelCount; ++level) {
        for (const zoruka::Variant& variant : zoruka::Variants) {
            zoruka::PrintRow(level, variant);
        }
    }
    return 0;
}
