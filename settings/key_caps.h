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
inline constexpr int HearFieldCapSlot = -2;
inline constexpr int HearPilesCapSlot = -3;

// The keys that say again, to a player who listens, their own field cards and the two pile
// tops (F5 and F6). A key a side plays with keeps its play.
inline constexpr std::int32_t HearFieldKey = 116;
inline constexpr std::int32_t HearPilesKey = 117;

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

// A key a side plays with: a field key of a side at the keyboard, or the isse key.
bool IsPlayedKey(const GameSettings& settings, std::int32_t code);

// The caps of the keys that say the cards again, at the right end of the lower band, while a
// side plays with the keyboard and the keys are not played with; the side is the lower one.
std::vector<KeyCap> HearingKeyCaps(const GameSettings& settings);

}  // namespace zoruka
