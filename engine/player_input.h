#pragma once
// The people's mouse presses and key presses: plays, isse declarations and fouls.

#include <cstdint>

#include "engine/match.h"

namespace zoruka {

// Mouse buttons as the board reports them.
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

// A press on any board control; only field cards, hand piles and count labels react.
void ControlPressed(Table& table, int control, int button);

// A key going down, by its virtual-key code. The window consumes every key.
void KeyPressed(Table& table, std::int32_t keyCode);
// A key without a virtual-key code (a media key, say): like any other unassigned key, during
// play it only shows the stalemate watcher that someone is there.
void CodelessKeyPressed(Table& table);

}  // namespace zoruka
