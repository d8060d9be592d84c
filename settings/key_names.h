#pragma once
// The names the key lists show for the virtual-key codes the settings file stores, and the
// free entry that stands for any code the table lacks.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zoruka {

struct KeyName {
    const char* Name;  // UTF-8
    std::int32_t Code;
};

inline constexpr int KeyNameCount = 85;
// The last entry: its code is never matched, and each list rewrites its text to show the
// code it stands for, e.g. "(186)".
inline constexpr int FreeKeyIndex = 84;

extern const std::array<KeyName, KeyNameCount> KeyNameTable;

// The first entry below the free entry whose code is the given one; FreeKeyIndex when none.
int FindKeyIndex(std::int32_t code);

// "(" code ")": how the free entry shows a code outside the table.
std::string FreeKeyText(std::int32_t code);

// What a key list shows for the code: its name, or the free entry's text for a code the table
// lacks.
std::string KeyDisplayName(std::int32_t code);

// The key as it is printed on the keyboard: the table's name, the symbol of a punctuation key
// of the US layout (";" for 186) and the name of the other keys play knows (Tab, Alt). Only a
// code no key sends keeps the free entry's text.
std::string KeyPrintedName(std::int32_t code);

// The code a free entry's text stands for: the text without its first and last character,
// read as the settings file reads a number.
std::int32_t FreeKeyCode(std::string_view text);

}  // namespace zoruka
