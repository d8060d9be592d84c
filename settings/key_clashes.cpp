#include "settings/key_clashes.h"

#include <algorithm>

namespace zoruka {
namespace {

// How many slots of each side hold the key.
std::array<int, kSideCount> SlotsHolding(const GameSettings& settings, std::int32_t code) {
    std::array<int, kSideCount> held{};
    for (int side = 0; side < kSideCount; ++side) {
        if (PlaysWithKeys(settings, side)) {
            const auto& keys = settings.KeyCode[static_cast<std::size_t>(side)];
            held[static_cast<std::size_t>(side)] =
                static_cast<int>(std::count(keys.begin(), keys.end(), code));
        }
    }
    return held;
}

}  // namespace

std::vector<KeyClash> FindKeyClashes(const GameSettings& settings) {
    std::vector<std::int32_t> codes;
    for (int side = 0; side < kSideCount; ++side) {
        if (PlaysWithKeys(settings, side)) {
            const auto& keys = settings.KeyCode[static_cast<std::size_t>(side)];
            codes.insert(codes.end(), keys.begin(), keys.end());
        }
    }
    std::vector<KeyClash> clashes;
    std::vector<std::int32_t> seen;
    for (std::int32_t code : codes) {
        if (code <= 0 || std::find(seen.begin(), seen.end(), code) != seen.end()) {
            continue;
        }
        seen.push_back(code);
        const std::array<int, kSideCount> held = SlotsHolding(settings, code);
        KeyClash clash;
        clash.code = code;
        clash.twoSlots = {held[0] > 1, held[1] > 1};
        clash.bothSides = held[0] > 0 && held[1] > 0;
        clash.slotAndIsse = code == settings.Isse;
        if (clash.twoSlots[0] || clash.twoSlots[1] || clash.bothSides || clash.slotAndIsse) {
            clashes.push_back(clash);
        }
    }
    return clashes;
}

}  // namespace zoruka
