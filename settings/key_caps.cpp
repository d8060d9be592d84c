#include "settings/key_caps.h"

#include <algorithm>
#include <tuple>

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
// Right of the lower row, under the free corner of the board.
constexpr int HearFieldCapCentre = 548;
constexpr int HearPilesCapCentre = 598;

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

bool IsPlayedKey(const GameSettings& settings, std::int32_t code) {
    // 0 is no key: a key the platform has no code for.
    if (code == 0) {
        return false;
    }
    for (int side = 0; side < SideCount; ++side) {
        const auto& keys = settings.KeyCode[static_cast<std::size_t>(side)];
        if (PlaysWithKeys(settings, side) &&
            std::find(keys.begin(), keys.end(), code) != keys.end()) {
            return true;
        }
    }
    return code == settings.Isse;
}

std::vector<KeyCap> HearingKeyCaps(const GameSettings& settings) {
    std::vector<KeyCap> caps;
    if (!PlaysWithKeys(settings, 0) && !PlaysWithKeys(settings, 1)) {
        return caps;
    }
    for (const auto& [key, slot, centre] :
         {std::tuple{HearFieldKey, HearFieldCapSlot, HearFieldCapCentre},
          std::tuple{HearPilesKey, HearPilesCapSlot, HearPilesCapCentre}}) {
        if (!IsPlayedKey(settings, key)) {
            caps.push_back({0, slot, centre, LowerCapTop, KeyPrintedName(key)});
        }
    }
    return caps;
}

}  // namespace zoruka
