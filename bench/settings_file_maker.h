#pragma once
// Settings files of a chosen size for the settings benchmarks: the game's three sections after
// many sections of other programs, the way a file shared with other tools grows.

#include <cstddef>
#include <string>

namespace zoruka {

// About the given number of bytes (CR LF lines): foreign sections of a few entries each, then
// "Setup", "Score" and "Timer" with every entry the game writes, each passing its check.
std::string MakeSettingsFile(std::size_t bytes);

}  // namespace zoruka
