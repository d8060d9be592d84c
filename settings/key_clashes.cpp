/*
 * Gathers, for each distinct key code met in the slots of the keyboard sides, every use of it on
 * both sides before deciding whether it clashes.
 */
#include "settings/key_clashes.h"

#include <algorithm>
#include <utility>

namespace zoruka {

std::vector<KeyClash> FindKeyClashes(const GameSettings& settings) {
    std::vector<KeyClash> clashes;
    std::vector<std::int32_t> seen;
    for (int side = 0; side < SideCount; ++side) {
        if (!PlaysWithKeys(settings, side)) {
            continue;
        }
        const auto& keys = settings.KeyCode[static_cast<std::size_t>(side)];
        for (std::int32_t code : keys) {
            // Codes with a single use are remembered too, so a key held twice gives one entry:
            // slots 65, 65, 66, 67 with 67 as the isse key give 65 (slots 0 and 1), then 67 (slot
            // 3 and isse).
            if (code <= 0 || std::find(seen.begin(), seen.end(), code) != seen.end()) {
                continue;
            }
            seen.push_back(code);
            KeyClash clash;
            clash.Code = code;
            for (int holder = 0; holder < SideCount; ++holder) {
                if (!PlaysWithKeys(settings, holder)) {
                    continue;
                }
                const auto& held = settings.KeyCode[static_cast<std::size_t>(holder)];
                for (int slot = 0; slot < SlotCount; ++slot) {
                    if (held[static_cast<std::size_t>(slot)] == code) {
                        clash.Slots[static_cast<std::size_t>(holder)].push_back(slot);
                    }
                }
            }
            clash.Isse = code == settings.Isse;
            // The isse key needs no walk of its own: without a slot it has one job.
            if (clash.Uses() > 1) {
                clashes.push_back(std::move(clash));
            }
        }
    }
    return clashes;
}

}  // namespace zoruka
