#pragma once
// Keys that do more than one job: a key chosen for two or more field slots of one side, for a
// slot of each side, or for a slot and as the isse key. Play allows it (the isse key is tested
// first, then the lower side's slots, then the upper side's), but the later jobs never get the
// key, so the Options dialog warns of it.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/game_settings.h"

namespace zoruka {

struct KeyClash {
    std::int32_t Code = 0;
    // The field slots (0..3) of each side that hold the key, in order.
    std::array<std::vector<int>, SideCount> Slots{};
    bool Isse = false;  // the key is the isse key too

    // How many jobs the key has: its slots and the isse key.
    int Uses() const {
        return static_cast<int>(Slots[0].size() + Slots[1].size()) + (Isse ? 1 : 0);
    }
    friend bool operator==(const KeyClash&, const KeyClash&) = default;
};

// Only the slots of sides that play with the keyboard count, as in play; code 0 and below
// stand for no key and never clash. One entry per key with two jobs or more, in the order the
// keys are first met: the lower side's slots, the upper side's, the isse key.
std::vector<KeyClash> FindKeyClashes(const GameSettings& settings);

}  // namespace zoruka
