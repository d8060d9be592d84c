#pragma once
// The one table from Qt's key events to the virtual-key codes that the game stores in
// its key lists and compares in play.

#include <Qt>

namespace zoruka {

// A key without a virtual-key code (media keys, dead keys, keys of other layouts).
inline constexpr int NoVirtualKey = 0;

// The code of the physical key: shifted symbols give the code of the key they are on
// (':' is the ';' key, 186), keypad keys give their own codes when Qt::KeypadModifier is set,
// except Enter: both Enter keys are 13.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace zoruka
