// Where the board shows the keys of a keyboard side, and what the Options dialog warns of.

#include <gtest/gtest.h>

#include <vector>

#include "scene/board_scene.h"
#include "settings/key_caps.h"
#include "settings/key_clashes.h"

namespace zoruka {
namespace {

// Only the devices are changed: the key codes and the isse key stay as InitialSettings gives them,
// and the expected caps below rest on those defaults. The first argument is side 0, the lower one,
// and the second is side 1, the upper one.
GameSettings WithDevices(std::int32_t lower, std::int32_t upper) {
    GameSettings s = InitialSettings();
    s.Device = {lower, upper};
    return s;
}

// F5 and F6 say the cards again: their caps show right of the lower row while a side plays
// with the keyboard, each unless a side plays with that key.
TEST(KeyCaps, TheHearingKeysShowWhereTheyAreFree) {
    // A cap is given as side, slot, the x of its centre, its top and its text. Both hearing caps
    // belong to side 0 and stand at 412, the top of the lower row, even when only the upper side
    // is at the keyboard.
    const KeyCap field{0, HearFieldCapSlot, 548, 412, "F5"};
    const KeyCap piles{0, HearPilesCapSlot, 598, 412, "F6"};
    EXPECT_TRUE(HearingKeyCaps(WithDevices(DeviceMouse, DevicePaso)).empty());
    EXPECT_EQ(HearingKeyCaps(WithDevices(DeviceKeybd, DevicePaso)),
              (std::vector<KeyCap>{field, piles}));
    EXPECT_EQ(HearingKeyCaps(WithDevices(DeviceMouse, DeviceKeybd)),
              (std::vector<KeyCap>{field, piles}));
    // The isse key counts as a key played with, so giving it F6 takes away that cap and leaves
    // F5's.
    GameSettings isseOnF6 = WithDevices(DeviceKeybd, DevicePaso);
    isseOnF6.Isse = HearPilesKey;
    EXPECT_EQ(HearingKeyCaps(isseOnF6), std::vector<KeyCap>{field});
    GameSettings slotOnF5 = WithDevices(DeviceMouse, DeviceKeybd);
    // The first index is the side and the second the slot: this is the third key of the upper
    // side, which is at the keyboard here.
    slotOnF5.KeyCode[1][2] = HearFieldKey;
    EXPECT_EQ(HearingKeyCaps(slotOnF5), std::vector<KeyCap>{piles});
    // A mouse side's keys are not played with.
    GameSettings mouseOnF5 = WithDevices(DeviceKeybd, DeviceMouse);
    mouseOnF5.KeyCode[1][0] = HearFieldKey;
    EXPECT_EQ(HearingKeyCaps(mouseOnF5), (std::vector<KeyCap>{field, piles}));
}

TEST(KeyCaps, OnlyKeyboardSidesShowTheirKeys) {
    // 7 stands for a device number that is none of the named ones. It must bring no caps, so the
    // keyboard has to be recognised itself, not merely told apart from the mouse.
    for (std::int32_t other : {DevicePaso, DeviceMouse, 7}) {
        EXPECT_TRUE(KeyCaps(WithDevices(other, DevicePaso)).empty());
        EXPECT_TRUE(KeyCaps(WithDevices(DeviceMouse, other)).empty());
    }
    // The four slots stand 88 apart, from 179 to 443, and the isse cap 100 beyond the row's end:
    // left of the lower row at 79, right of the upper one at 543. The fourth default key, code
    // 186, has no entry in KeyNameTable, yet its cap reads ";".
    const std::vector<KeyCap> lower = {
        {0, 0, 179, 412, "J"},
        {0, 1, 267, 412, "K"},
        {0, 2, 355, 412, "L"},
        {0, 3, 443, 412, ";"},
        {0, IsseCapSlot, 79, 412, "Return"},
    };
    const std::vector<KeyCap> upper = {
        {1, 0, 179, 6, "A"},
        {1, 1, 267, 6, "S"},
        {1, 2, 355, 6, "D"},
        {1, 3, 443, 6, "F"},
        {1, IsseCapSlot, 543, 1, "Return"},
    };
    EXPECT_EQ(KeyCaps(WithDevices(DeviceKeybd, DevicePaso)), lower);
    EXPECT_EQ(KeyCaps(WithDevices(DeviceMouse, DeviceKeybd)), upper);
    // Vectors compare in order, so the lower side's caps must come first. The isse cap appears
    // once for each keyboard side, though both show the same key.
    std::vector<KeyCap> both = lower;
    both.insert(both.end(), upper.begin(), upper.end());
    EXPECT_EQ(KeyCaps(WithDevices(DeviceKeybd, DeviceKeybd)), both);
}

// Every cap, at its widest, lies on the board in a band no card, pile or mark ever takes.
TEST(KeyCaps, LieInTheFreeBands) {
    // The bounds collected below are read from the scene, so the board is laid out first.
    BoardScene scene;
    scene.LayoutBoard();
    std::vector<Rect> taken;
    for (int i = 0; i < 8; ++i) {
        taken.push_back(scene.BoundsOnBoard(BaPic(i)));
    }
    for (int i = 0; i < 4; ++i) {
        // These take the picture's corner with a full card's size, not the bounds the scene
        // reports.
        taken.push_back({scene.At(TePic(i)).Left, scene.At(TePic(i)).Top, CardWidth, CardHeight});
    }
    for (int side = 0; side < SideCount; ++side) {
        taken.push_back(scene.BoundsOnBoard(GoTePic(side)));
        // The field's go-mark moves along its whole row.
        const Rect mark = scene.BoundsOnBoard(GoBaPic(side));
        taken.push_back({0, mark.Top, BoardWidth, mark.Height});
    }
    // The comparisons are strict, so rectangles that merely touch do not overlap: one from 0 to 10
    // and one starting at 10 give 10 < 10, which is false.
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
               b.Top < a.Top + a.Height;
    };
    for (const KeyCap& cap : KeyCaps(WithDevices(DeviceKeybd, DeviceKeybd))) {
        // CentreX is the middle of the cap, so half the width is taken off to get its left edge.
        // The greatest width is used because the width needed depends on the key's name, and a
        // player may choose other keys than the defaults tried here.
        const Rect widest{cap.CentreX - KeyCapMostWidth / 2, cap.Top, KeyCapMostWidth,
                          KeyCapHeight};
        SCOPED_TRACE(cap.Name);
        EXPECT_GE(widest.Left, 0);
        EXPECT_GE(widest.Top, 0);
        EXPECT_LE(widest.Left + widest.Width, BoardWidth);
        EXPECT_LE(widest.Top + widest.Height, BoardHeight);
        for (const Rect& r : taken) {
            EXPECT_FALSE(overlap(widest, r)) << r.Left << "," << r.Top;
        }
    }
}

// A clash holds the key code, the slots using it on each side, and whether the isse key is that
// code too. There is one entry for each key, however many places share it: code 32 in slots 0 and
// 1 of both sides and as the isse key gives a single entry. Entries follow the order in which the
// keys are met, lower side first, so 76 comes before 75.
TEST(KeyClashes, EachKindIsFoundAndNothingElse) {
    struct Case {
        const char* What;
        std::array<std::int32_t, 2> Devices;
        std::array<std::array<std::int32_t, 4>, 2> Keys;
        std::int32_t Isse;
        std::vector<KeyClash> Expected;
    } const cases[] = {
        {"the defaults at the keyboard",
         {DeviceKeybd, DeviceKeybd},
         {{{74, 75, 76, 186}, {65, 83, 68, 70}}},
         13,
         {}},
        {"two slots of the lower side",
         {DeviceKeybd, DevicePaso},
         {{{74, 75, 74, 186}, {65, 83, 68, 70}}},
         13,
         {{74, {{{0, 2}, {}}}, false}}},
        {"two slots of the upper side",
         {DevicePaso, DeviceKeybd},
         {{{74, 75, 76, 186}, {70, 83, 68, 70}}},
         13,
         {{70, {{{}, {0, 3}}}, false}}},
        {"both sides",
         {DeviceKeybd, DeviceKeybd},
         {{{74, 75, 76, 65}, {65, 83, 68, 70}}},
         13,
         {{65, {{{3}, {0}}}, false}}},
        {"a slot and the isse key",
         {DeviceKeybd, DevicePaso},
         {{{74, 13, 76, 186}, {65, 83, 68, 70}}},
         13,
         {{13, {{{1}, {}}}, true}}},
        {"all at once, one line",
         {DeviceKeybd, DeviceKeybd},
         {{{32, 32, 76, 186}, {32, 32, 68, 70}}},
         32,
         {{32, {{{0, 1}, {0, 1}}}, true}}},
        {"three slots of one side",
         {DeviceKeybd, DevicePaso},
         {{{74, 74, 76, 74}, {65, 83, 68, 70}}},
         13,
         {{74, {{{0, 1, 3}, {}}}, false}}},
        {"a key in every list",
         {DeviceKeybd, DeviceKeybd},
         {{{74, 74, 74, 74}, {74, 74, 74, 74}}},
         74,
         {{74, {{{0, 1, 2, 3}, {0, 1, 2, 3}}}, true}}},
        {"first met on the upper side",
         {DeviceKeybd, DeviceKeybd},
         {{{74, 75, 76, 186}, {65, 65, 68, 70}}},
         65,
         {{65, {{{}, {0, 1}}}, true}}},
        {"two keys, in the order of the lists",
         {DeviceKeybd, DeviceKeybd},
         {{{76, 75, 76, 186}, {65, 83, 75, 70}}},
         13,
         {{76, {{{0, 2}, {}}}, false}, {75, {{{1}, {2}}}, false}}},
        {"a mouse side's keys are not played",
         {DeviceKeybd, DeviceMouse},
         {{{74, 75, 76, 186}, {74, 74, 13, 186}}},
         186,
         {{186, {{{3}, {}}}, true}}},
        {"no side at the keyboard",
         {DeviceMouse, DevicePaso},
         {{{74, 74, 13, 13}, {74, 74, 13, 13}}},
         13,
         {}},
        {"no key is no clash",
         {DeviceKeybd, DeviceKeybd},
         {{{0, 0, -1, 186}, {0, -1, 68, 70}}},
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        GameSettings s = InitialSettings();
        s.Device = c.Devices;
        // Both sides' lists are filled in even when a side is not at the keyboard, so a case can
        // show that such a list is left out.
        s.KeyCode = c.Keys;
        s.Isse = c.Isse;
        EXPECT_EQ(FindKeyClashes(s), c.Expected);
    }
}

}  // namespace
}  // namespace zoruka
