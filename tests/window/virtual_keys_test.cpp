#include "window/virtual_keys.h"

#include <gtest/gtest.h>

namespace zoruka {
namespace {

struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int code;
};

constexpr Qt::KeyboardModifiers kPlain = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

TEST(VirtualKeys, EveryKeyOfTheKeyListsHasItsCode) {
    const KeyCase cases[] = {
        {Qt::Key_A, kPlain, 65},          {Qt::Key_J, kPlain, 74},
        {Qt::Key_Z, kShift, 90},          {Qt::Key_0, kPlain, 48},
        {Qt::Key_9, kPlain, 57},          {Qt::Key_0, kKeypad, 96},
        {Qt::Key_5, kKeypad, 101},        {Qt::Key_9, kKeypad, 105},
        {Qt::Key_Asterisk, kKeypad, 106}, {Qt::Key_Plus, kKeypad, 107},
        {Qt::Key_Enter, kKeypad, 13},     {Qt::Key_Minus, kKeypad, 109},
        {Qt::Key_Period, kKeypad, 110},   {Qt::Key_Slash, kKeypad, 111},
        {Qt::Key_F1, kPlain, 112},        {Qt::Key_F12, kPlain, 123},
        {Qt::Key_Backspace, kPlain, 8},   {Qt::Key_Return, kPlain, 13},
        {Qt::Key_Shift, kShift, 16},      {Qt::Key_Control, Qt::ControlModifier, 17},
        {Qt::Key_Pause, kPlain, 19},      {Qt::Key_CapsLock, kPlain, 20},
        {Qt::Key_Escape, kPlain, 27},     {Qt::Key_Space, kPlain, 32},
        {Qt::Key_PageUp, kPlain, 33},     {Qt::Key_PageDown, kPlain, 34},
        {Qt::Key_End, kPlain, 35},        {Qt::Key_Home, kPlain, 36},
        {Qt::Key_Left, kPlain, 37},       {Qt::Key_Up, kPlain, 38},
        {Qt::Key_Right, kPlain, 39},      {Qt::Key_Down, kPlain, 40},
        {Qt::Key_Print, kPlain, 42},      {Qt::Key_Insert, kPlain, 45},
        {Qt::Key_Delete, kPlain, 46},     {Qt::Key_NumLock, kKeypad, 144},
    };
    for (const KeyCase& k : cases) {
        EXPECT_EQ(VirtualKeyFromQt(k.qtKey, k.modifiers), k.code) << "Qt key " << k.qtKey;
    }
}

TEST(VirtualKeys, PunctuationAndShiftedSymbolsGiveTheCodeOfTheirKey) {
    const KeyCase cases[] = {
        {Qt::Key_Semicolon, kPlain, 186},    {Qt::Key_Colon, kShift, 186},
        {Qt::Key_Equal, kPlain, 187},        {Qt::Key_Plus, kShift, 187},
        {Qt::Key_Comma, kPlain, 188},        {Qt::Key_Less, kShift, 188},
        {Qt::Key_Minus, kPlain, 189},        {Qt::Key_Underscore, kShift, 189},
        {Qt::Key_Period, kPlain, 190},       {Qt::Key_Greater, kShift, 190},
        {Qt::Key_Slash, kPlain, 191},        {Qt::Key_Question, kShift, 191},
        {Qt::Key_QuoteLeft, kPlain, 192},    {Qt::Key_AsciiTilde, kShift, 192},
        {Qt::Key_BracketLeft, kPlain, 219},  {Qt::Key_BraceLeft, kShift, 219},
        {Qt::Key_Backslash, kPlain, 220},    {Qt::Key_Bar, kShift, 220},
        {Qt::Key_BracketRight, kPlain, 221}, {Qt::Key_BraceRight, kShift, 221},
        {Qt::Key_Apostrophe, kPlain, 222},   {Qt::Key_QuoteDbl, kShift, 222},
        {Qt::Key_Exclam, kShift, 49},        {Qt::Key_At, kShift, 50},
        {Qt::Key_Asterisk, kShift, 56},      {Qt::Key_ParenLeft, kShift, 57},
        {Qt::Key_ParenRight, kShift, 48},
    };
    for (const KeyCase& k : cases) {
        EXPECT_EQ(VirtualKeyFromQt(k.qtKey, k.modifiers), k.code) << "Qt key " << k.qtKey;
    }
}

TEST(VirtualKeys, TheKeypadFlagOnlyChangesKeysTheKeypadHasTwice) {
    // With NumLock off the keypad sends the navigation keys; they keep their own codes.
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Home, kKeypad), 36);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Delete, kKeypad), 46);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Left, kKeypad), 37);
    // Both Enter keys are the one virtual key 13, the keypad's whether or not Qt flags it.
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Return, kPlain), 13);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Enter, kKeypad), 13);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Enter, kPlain), 13);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Minus, kPlain), 189);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Minus, kKeypad), 109);
    // Ctrl does not change a letter's code.
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_S, Qt::ControlModifier), 83);
}

TEST(VirtualKeys, KeysWithoutACodeGiveNoKey) {
    for (int key : {int{Qt::Key_VolumeUp}, int{Qt::Key_MediaPlay}, int{Qt::Key_Dead_Acute},
                    int{Qt::Key_Eacute}, int{Qt::Key_unknown}, 0}) {
        EXPECT_EQ(VirtualKeyFromQt(key, kPlain), kNoVirtualKey) << "Qt key " << key;
    }
}

}  // namespace
}  // namespace zoruka
