#include "settings/key_caps.h"

#include "scene/board_scene.h"
#include "settings/key_names.h"

namespace zoruka {
namespace {

// Below the lower side's cards, which end at 408, and above the upper side's, which start at
// 24; the upper isse cap sits above the back card of its pile, which starts at 16.
constexpr int LowerCapTop = 412;
constexpr int UpperCapTop = 6;
constexpr int UpperIsseCapTop = 1;
// The middle of each hand pile, its back card included.
constexpr int LowerPileCentre = 40 + (CardWidth + 8) / 2;
constexpr int UpperPileCentre = 504 + (CardWidth + 8) / 2;
constexpr int FirstSlotLeft = 144;
constexpr int SlotStep = 88;

}  // namespace

std::vector<KeyCap> KeyCaps(const GameSettings& settings) {
    std::vector<KeyCap> caps;
    for (int side = 0; side < SideCount; ++side) {
        if (!PlaysWithKeys(settings, side)) {
            continue;
        }
        const int top = side == 0 ? LowerCapTop : UpperCapTop;
        const auto& keys = settings.KeyCode[static_cast<std::size_t>(side)];
        for (int slot = 0; slot < SlotCount; ++slot) {
            caps.push_back({side, slot, FirstSlotLeft + slot * SlotStep + CardWidth / 2, top,
                            KeyPrintedName(keys[static_cast<std::size_t>(slot)])});
        }
        caps.push_back({side, IsseCapSlot, side == 0 ? LowerPileCentre : UpperPileCentre,
                        side == 0 ? LowerCapTop : UpperIsseCapTop, KeyPrintedName(settings.Isse)});
    }
    return caps;
}

}  // namespace zoruka
