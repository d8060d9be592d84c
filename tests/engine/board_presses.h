#pragma once
// Clicks and keys turned into the meanings the board window hands the engine, for tests that
// press as a person at the window does.

#include <cstdint>
#include <optional>

#include "engine/match_commands.h"
#include "scene/board_scene.h"

namespace zoruka::testing {

// A click with a mouse button on a board control.
inline PressOutcome ClickControl(Table& table, int control, int button) {
    const PressedSpot spot = SpotOfControl(control);
    switch (spot.What) {
        case PressedSpot::Kind::FieldCard:
            return PressFieldCard(
                table, LocalPress({spot.Side, spot.Slot}, table.Scene.ShownCard(control),
                                  AimForButton(table.Settings, button), PressDevice::Mouse));
        case PressedSpot::Kind::Hand:
            if (IsLocalPerson(table, spot.Side)) {
                return CallLocalIsse(table);
            }
            Stamp(table);
            return PressOutcome::Ignored;
        case PressedSpot::Kind::Nothing:
            break;
    }
    return PressOutcome::Ignored;
}

// A key going down, by its virtual-key code.
inline PressOutcome PressKeyCode(Table& table, std::int32_t code) {
    if (code == table.Settings.Isse) {
        return CallLocalIsse(table);
    }
    if (const std::optional<FieldSpot> spot = SlotUnderKey(table, code)) {
        const CardCode shown = table.Scene.ShownCard(BaPic(spot->Side * SlotCount + spot->Slot));
        return PressFieldCard(table,
                              LocalPress(*spot, shown, PileChoice::Either, PressDevice::Keys));
    }
    Stamp(table);
    return PressOutcome::Ignored;
}

}  // namespace zoruka::testing
