#pragma once
// The key caps of the board: for each side that plays with the keyboard, the key of each
// field slot beside its card and the isse key beside the side's hand pile, in the free bands
// at the board's top and bottom edges.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_settings.h"

namespace zoruka {

inline constexpr int KeyCapHeight = 14;
// A cap is as wide as its name needs, and never wider than a card.
inline constexpr int KeyCapMostWidth = 71;

inline constexpr int IsseCapSlot = -1;

struct KeyCap {
    int Side = 0;
    int Slot = 0;     // 0..3, or IsseCapSlot
    int CentreX = 0;  // board pixels
    int Top = 0;
    std::string Name;  // as the key is printed on the keyboard
    friend bool operator==(const KeyCap&, const KeyCap&) = default;
};

// The caps of every keyboard side, lower side first, each side's slots 0..3 and then its
// isse key. None for a side at the mouse or the computer.
std::vector<KeyCap> KeyCaps(const GameSettings& settings);

}  // namespace zoruka
