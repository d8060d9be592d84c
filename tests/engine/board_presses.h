#pragma once
// A click or a key of the people at a table's own board, entered as the board window enters
// it when it plays alone: the engine's rule turns it into a command, and the command goes in.

#include <cstdint>

#include "engine/match_commands.h"

namespace zoruka::testing {

// A click with a mouse button on a board control.
inline PressOutcome ClickControl(Table& table, int control, int button) {
    return RunCommand(table, CommandForClick(PresserAt(table), control, button));
}

// A key going down, by its virtual-key code.
inline PressOutcome PressKeyCode(Table& table, std::int32_t code) {
    return RunCommand(table, CommandForKey(PresserAt(table), code));
}

}  // namespace zoruka::testing
