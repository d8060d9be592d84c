#include "settings/key_clashes.h"

#include <algorithm>

namespace zoruka {
namespace {

// How many slots of each side hold the key.
std::array<int, SideCount> SlotsHolding(const GameSettings& settings, std::int32_t code) {
    std::array<int, SideCount> held{};
    for (int side = 0; side < SideCount; ++side) {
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
    for (int side = 0; side < SideCount; ++side) {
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
        const std::array<int, SideCount> held = SlotsHolding(settings, code);
        KeyClash clash;
        clash.Code = code;
        clash.TwoSlots = {held[0] > 1, held[1] > 1};
        clash.BothSides = held[0] > 0 && held[1] > 0;
        clash.SlotAndIsse = code == settings.Isse;
        if (clash.TwoSlots[0] || clash.TwoSlots[1] || clash.BothSides || clash.SlotAndIsse) {
            clashes.push_back(clash);
        }
    }
    return clashes;
}

}  // namespace zoruka
