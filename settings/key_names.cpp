/*
 * Turns key codes into the text shown for them, and the free entry's text back into a code.
 * Lookups scan a fixed table whose last entry is only a placeholder, so a code found nowhere is
 * shown as its number in parentheses. Printed names try a second, smaller table first and
 * otherwise fall back on the name the key lists show.
 */
#include "settings/key_names.h"

#include <algorithm>
#include <iterator>

#include "settings/number_reading.h"

namespace zoruka {

// The order is the order of every key list: letters, digits, keypad, function keys, then
// the named keys, and last the free entry.
const std::array<KeyName, KeyNameCount> KeyNameTable{{
    {"A", 65},           {"B", 66},      {"C", 67},      {"D", 68},          {"E", 69},
    {"F", 70},           {"G", 71},      {"H", 72},      {"I", 73},          {"J", 74},
    {"K", 75},           {"L", 76},      {"M", 77},      {"N", 78},          {"O", 79},
    {"P", 80},           {"Q", 81},      {"R", 82},      {"S", 83},          {"T", 84},
    {"U", 85},           {"V", 86},      {"W", 87},      {"X", 88},          {"Y", 89},
    {"Z", 90},           {"0", 48},      {"1", 49},      {"2", 50},          {"3", 51},
    {"4", 52},           {"5", 53},      {"6", 54},      {"7", 55},          {"8", 56},
    {"9", 57},           {"KP(0)", 96},  {"KP(1)", 97},  {"KP(2)", 98},      {"KP(3)", 99},
    {"KP(4)", 100},      {"KP(5)", 101}, {"KP(6)", 102}, {"KP(7)", 103},     {"KP(8)", 104},
    {"KP(9)", 105},      {"KP(*)", 106}, {"KP(+)", 107}, {"KP(Enter)", 108}, {"KP(-)", 109},
    {"KP(.)", 110},      {"KP(/)", 111}, {"F1", 112},    {"F2", 113},        {"F3", 114},
    {"F4", 115},         {"F5", 116},    {"F6", 117},    {"F7", 118},        {"F8", 119},
    {"F9", 120},         {"F10", 121},   {"F11", 122},   {"F12", 123},       {"BackSpace", 8},
    {"Return", 13},      {"Shift", 16},  {"Ctrl", 17},   {"Pause", 19},      {"CapsLock", 20},
    {"Esc", 27},         {"Space", 32},  {"PageUp", 33}, {"PageDown", 34},   {"End", 35},
    {"Home", 36},        {"←", 37},      {"↑", 38},      {"→", 39},          {"↓", 40},
    {"PrintScreen", 42}, {"Insert", 45}, {"Delete", 46}, {"NumLock", 144},   {"(0)", -1},
}};

// The scan stops before the free entry, yet that entry's own code, -1, still gives FreeKeyIndex,
// by falling through like any unknown code.
int FindKeyIndex(std::int32_t code) {
    for (int index = 0; index < FreeKeyIndex; ++index) {
        if (KeyNameTable[static_cast<std::size_t>(index)].Code == code) {
            return index;
        }
    }
    return FreeKeyIndex;
}

// FreeKeyCode undoes this for every code, sign included: -1 becomes "(-1)" and reads back as -1.
std::string FreeKeyText(std::int32_t code) {
    // Appended rather than joined with operator+, in which GCC 12 sees a false overlap
    // (-Wrestrict) once it is inlined.
    std::string text(1, '(');
    text.append(std::to_string(code)).push_back(')');
    return text;
}

std::string KeyDisplayName(std::int32_t code) {
    // The free entry's index must be told apart here, since its text in the table is a fixed "(0)"
    // whatever the code.
    const int index = FindKeyIndex(code);
    return index == FreeKeyIndex ? FreeKeyText(code)
                                 : KeyNameTable[static_cast<std::size_t>(index)].Name;
}

namespace {

// The keys the board reads that the key lists' table names no entry for.
constexpr KeyName PrintedOnly[] = {
    {"Tab", 9}, {"Alt", 18}, {";", 186}, {"=", 187},  {",", 188}, {"-", 189}, {".", 190},
    {"/", 191}, {"`", 192},  {"[", 219}, {"\\", 220}, {"]", 221}, {"'", 222},
};

}  // namespace

std::string KeyPrintedName(std::int32_t code) {
    // The two tables share no code, so searching this one first hides no name of the other.
    const auto* printed = std::find_if(std::begin(PrintedOnly), std::end(PrintedOnly),
                                       [code](const KeyName& key) { return key.Code == code; });
    return printed != std::end(PrintedOnly) ? printed->Name : KeyDisplayName(code);
}

std::int32_t FreeKeyCode(std::string_view text) {
    // A shorter text has no two characters to drop, and size() - 2 would wrap round to a huge
    // length. "()" passes and reads 0, as its inside is empty.
    if (text.size() < 2) {
        return 0;
    }
    // The dropped characters are not looked at: "(186)" reads 186, but a bare "186" reads 8.
    return ReadNumber(text.substr(1, text.size() - 2));
}

}  // namespace zoruka
