#include "settings/key_caps.h"

#include "scene/board_scene.h"
#include "settings/key_names.h"

namespace zoruka {
namespace {

// Below the lower side's cards, which end at 408, and above the upper side's, which start at
// 24; the upper isse cap sits above the back card of its pile, which starts at 16.
constexpr int kLowerCapTop = 412;
constexpr int kUpperCapTop = 6;
constexpr int kUpperIsseCapTop = 1;
// The middle of each hand pile, its back card included.
constexpr int kLowerPileCentre = 40 + (kCardWidth + 8) / 2;
constexpr int kUpperPileCentre = 504 + (kCardWidth + 8) / 2;
constexpr int kFirstSlotLeft = 144;
constexpr int kSlotStep = 88;

}  // namespace

std::vector<KeyCap> KeyCaps(const GameSettings& settings) {
    std::vector<KeyCap> caps;
    for (int side = 0; side < kSideCount; ++side) {
        if (!PlaysWithKeys(settings, side)) {
            continue;
        }
        const int top = side == 0 ? kLowerCapTop : kUpperCapTop;
        const auto& keys = settings.KeyCode[static_cast<std::size_t>(side)];
        for (int slot = 0; slot < kSlotCount; ++slot) {
            caps.push_back({side, slot, kFirstSlotLeft + slot * kSlotStep + kCardWidth / 2, top,
                            KeyDisplayName(keys[static_cast<std::size_t>(slot)])});
        }
        caps.push_back({side, kIsseCapSlot, side == 0 ? kLowerPileCentre : kUpperPileCentre,
                        side == 0 ? kLowerCapTop : kUpperIsseCapTop,
                        KeyDisplayName(settings.Isse)});
    }
    return caps;
}

}  // namespace zoruka
