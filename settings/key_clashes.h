#pragma once
// Keys that do two jobs: a key chosen for two field slots of one side, for a slot of each
// side, or for a slot and as the isse key. Play allows it (the isse key is tested first, then
// the lower side's slots, then the upper side's), but the later jobs never get the key, so
// the Options dialog warns of it.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/game_settings.h"

namespace zoruka {

struct KeyClash {
    std::int32_t Code = 0;
    std::array<bool, SideCount> TwoSlots{};  // on two slots of that side
    bool BothSides = false;                  // on a slot of each side
    bool SlotAndIsse = false;                // on a slot and as the isse key
    friend bool operator==(const KeyClash&, const KeyClash&) = default;
};

// Only the slots of sides that play with the keyboard count, as in play; code 0 and below
// stand for no key and never clash. One entry per key, in the order the keys are first met:
// the lower side's slots, the upper side's, the isse key.
std::vector<KeyClash> FindKeyClashes(const GameSettings& settings);

}  // namespace zoruka
