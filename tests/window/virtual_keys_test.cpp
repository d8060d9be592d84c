/*
 * Pins down which code VirtualKeyFromQt gives for a Qt key with its modifier flags, and that
 * KeyPrintedName can print the codes it yields. The first three tests compare tables or single
 * pairs with fixed codes, and the fourth expects NoVirtualKey for keys that have no code. The last
 * one chains the two functions, so a code added to the mapping without a name to show fails there.
 * The tests share no state and can run in any order.
 */
#include "window/virtual_keys.h"

#include <gtest/gtest.h>

#include "settings/key_names.h"

namespace zoruka {
namespace {

// One expectation: the key and modifiers as a Qt key event carries them, and the code that must
// come back.
struct KeyCase {
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    int Code;
};

constexpr Qt::KeyboardModifiers Plain = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

TEST(VirtualKeys, EveryKeyOfTheKeyListsHasItsCode) {
    // Digits need both forms because the keypad flag moves them to another range: Key_5 with
    // Keypad is 96 + 5 = 101, while Key_9 without it is 48 + 9 = 57.
    const KeyCase cases[] = {
        {Qt::Key_A, Plain, 65},          {Qt::Key_J, Plain, 74},
        {Qt::Key_Z, Shift, 90},          {Qt::Key_0, Plain, 48},
        {Qt::Key_9, Plain, 57},          {Qt::Key_0, Keypad, 96},
        {Qt::Key_5, Keypad, 101},        {Qt::Key_9, Keypad, 105},
        {Qt::Key_Asterisk, Keypad, 106}, {Qt::Key_Plus, Keypad, 107},
        {Qt::Key_Enter, Keypad, 13},     {Qt::Key_Minus, Keypad, 109},
        {Qt::Key_Period, Keypad, 110},   {Qt::Key_Slash, Keypad, 111},
        {Qt::Key_F1, Plain, 112},        {Qt::Key_F12, Plain, 123},
        {Qt::Key_Backspace, Plain, 8},   {Qt::Key_Return, Plain, 13},
        {Qt::Key_Shift, Shift, 16},      {Qt::Key_Control, Qt::ControlModifier, 17},
        {Qt::Key_Pause, Plain, 19},      {Qt::Key_CapsLock, Plain, 20},
        {Qt::Key_Escape, Plain, 27},     {Qt::Key_Space, Plain, 32},
        {Qt::Key_PageUp, Plain, 33},     {Qt::Key_PageDown, Plain, 34},
        {Qt::Key_End, Plain, 35},        {Qt::Key_Home, Plain, 36},
        {Qt::Key_Left, Plain, 37},       {Qt::Key_Up, Plain, 38},
        {Qt::Key_Right, Plain, 39},      {Qt::Key_Down, Plain, 40},
        {Qt::Key_Print, Plain, 42},      {Qt::Key_Insert, Plain, 45},
        {Qt::Key_Delete, Plain, 46},     {Qt::Key_NumLock, Keypad, 144},
    };
    for (const KeyCase& k : cases) {
        // The message names the Qt key but not the modifiers, so for a key listed twice, such as
        // Key_0, the expected code tells which row failed.
        EXPECT_EQ(VirtualKeyFromQt(k.QtKey, k.Modifiers), k.Code) << "Qt key " << k.QtKey;
    }
}

// Qt reports the symbol typed, not the key pressed, so a shifted symbol must lead back to its key:
// Key_ParenLeft gives 57, the code of Key_9. The flag matters for symbols the keypad also has:
// Key_Plus is 187 with Shift here but 107 with Keypad above.
TEST(VirtualKeys, PunctuationAndShiftedSymbolsGiveTheCodeOfTheirKey) {
    const KeyCase cases[] = {
        {Qt::Key_Semicolon, Plain, 186},    {Qt::Key_Colon, Shift, 186},
        {Qt::Key_Equal, Plain, 187},        {Qt::Key_Plus, Shift, 187},
        {Qt::Key_Comma, Plain, 188},        {Qt::Key_Less, Shift, 188},
        {Qt::Key_Minus, Plain, 189},        {Qt::Key_Underscore, Shift, 189},
        {Qt::Key_Period, Plain, 190},       {Qt::Key_Greater, Shift, 190},
        {Qt::Key_Slash, Plain, 191},        {Qt::Key_Question, Shift, 191},
        {Qt::Key_QuoteLeft, Plain, 192},    {Qt::Key_AsciiTilde, Shift, 192},
        {Qt::Key_BracketLeft, Plain, 219},  {Qt::Key_BraceLeft, Shift, 219},
        {Qt::Key_Backslash, Plain, 220},    {Qt::Key_Bar, Shift, 220},
        {Qt::Key_BracketRight, Plain, 221}, {Qt::Key_BraceRight, Shift, 221},
        {Qt::Key_Apostrophe, Plain, 222},   {Qt::Key_QuoteDbl, Shift, 222},
        {Qt::Key_Exclam, Shift, 49},        {Qt::Key_At, Shift, 50},
        {Qt::Key_Asterisk, Shift, 56},      {Qt::Key_ParenLeft, Shift, 57},
        {Qt::Key_ParenRight, Shift, 48},
    };
    for (const KeyCase& k : cases) {
        EXPECT_EQ(VirtualKeyFromQt(k.QtKey, k.Modifiers), k.Code) << "Qt key " << k.QtKey;
    }
}

TEST(VirtualKeys, TheKeypadFlagOnlyChangesKeysTheKeypadHasTwice) {
    // With NumLock off the keypad sends the navigation keys; they keep their own codes.
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Home, Keypad), 36);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Delete, Keypad), 46);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Left, Keypad), 37);
    // Both Enter keys are the one virtual key 13, the keypad's whether or not Qt flags it.
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Return, Plain), 13);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Enter, Keypad), 13);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Enter, Plain), 13);
    // The same Qt key gives two codes here, and the keypad flag alone decides between them.
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Minus, Plain), 189);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Minus, Keypad), 109);
    // Ctrl does not change a letter's code.
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_S, Qt::ControlModifier), 83);
}

TEST(VirtualKeys, KeysWithoutACodeGiveNoKey) {
    // The braces turn the enumerators into int, so that the list has one element type together
    // with the plain 0.
    for (int key : {int{Qt::Key_VolumeUp}, int{Qt::Key_MediaPlay}, int{Qt::Key_Dead_Acute},
                    int{Qt::Key_Eacute}, int{Qt::Key_unknown}, 0}) {
        EXPECT_EQ(VirtualKeyFromQt(key, Plain), NoVirtualKey) << "Qt key " << key;
    }
}

// A key cap shows every key that plays as it is printed on the keyboard, never as a number.
TEST(VirtualKeys, EveryKeyThatPlaysHasAPrintedName) {
    for (const Qt::KeyboardModifiers modifiers : {Plain, Keypad}) {
        // The first range covers the Latin-1 keys, whose Qt values are their character codes. Qt
        // numbers Escape and the other non-printing keys from 0x01000000, so they get a loop of
        // their own instead of one that crosses the gap.
        for (int key = 0; key <= Qt::Key_ydiaeresis; ++key) {
            const int code = VirtualKeyFromQt(key, modifiers);
            if (code != NoVirtualKey) {
                // An opening bracket is how KeyPrintedName starts a code it has no name for, as
                // with "(500)" below.
                EXPECT_NE(KeyPrintedName(code).front(), '(') << "Qt key " << key;
            }
        }
        for (int key = Qt::Key_Escape; key <= Qt::Key_F12; ++key) {
            const int code = VirtualKeyFromQt(key, modifiers);
            if (code != NoVirtualKey) {
                EXPECT_NE(KeyPrintedName(code).front(), '(') << "Qt key " << key;
            }
        }
    }
    const std::pair<int, const char*> printed[] = {
        {Qt::Key_Semicolon, ";"},  {Qt::Key_Colon, ";"},       {Qt::Key_Backslash, "\\"},
        {Qt::Key_Apostrophe, "'"}, {Qt::Key_AsciiTilde, "`"},  {Qt::Key_Tab, "Tab"},
        {Qt::Key_J, "J"},          {Qt::Key_Return, "Return"}, {Qt::Key_Left, "←"},
    };
    // The lookup passes Plain even for Key_Colon and Key_AsciiTilde, so these symbols must find
    // their key without the Shift flag too.
    for (const auto& [key, name] : printed) {
        EXPECT_EQ(KeyPrintedName(VirtualKeyFromQt(key, Plain)), name) << "Qt key " << key;
    }
    // A code typed into the free entry that no key sends still shows as the number it is.
    EXPECT_EQ(KeyPrintedName(500), "(500)");
}

}  // namespace
}  // namespace zoruka
