#pragma once
// The one way the game reads a number typed by a person: a field of a stored record, the
// free entry of a key list and the timing boxes all go through it.

#include <cstdint>
#include <string_view>

namespace zoruka {

// Blanks, tabs and line feeds anywhere in the text are ignored. The longest leading decimal
// number is taken: an optional sign, digits with an optional point and fraction (a point may
// stand with digits on one side only, ".5" or "5."), an optional exponent ("e" or "E", an
// optional sign, digits). A text without such a number reads 0. The value is rounded to the
// nearest integer exactly, a half going to the even neighbour, and a value beyond the signed
// 32-bit range reads as the nearest end of that range. Hexadecimal and octal forms are not
// understood ("&H10" and "0x10" read 0).
std::int32_t ReadNumber(std::string_view text);

}  // namespace zoruka
