/*
 * Builds the text in memory: numbered foreign sections until the asked size is reached, then the
 * fixed game sections, so a reader passes all the foreign text first.
 */
#include "bench/settings_file_maker.h"

namespace zoruka {
namespace {

// Records as the game writes them, each with its check.
constexpr std::string_view GameSections =
    "[Setup]\r\n"
    "Sound=-1\r\nBeep=-1\r\nCount=-1\r\nRight=0\r\nJoker=-1\r\nJoint=-1\r\nWhole=-1\r\n"
    "Candy=-1\r\nSkill=1\r\nIsse=13\r\n"
    "Human=1,74,75,76,186,2213\r\nRival=0,65,83,68,70,2087\r\n"
    "\r\n[Score]\r\nScore0=3,5,1,42,1852\r\nScore1=0,0,0,7,1808\r\nScore2=1,1,1,9,1813\r\n"
    "\r\n[Timer]\r\nTimer0=1000,1000,1000,3000,5,7806\r\n"
    "Timer1=700,800,900,2500,11,6712\r\nTimer2=400,500,600,2000,3,5304\r\n";

// The values follow from the number alone, so equal sizes give equal files: 641 yields Enabled=1
// and Window=1,161,320,200.
void AppendForeignSection(std::string& text, std::size_t number) {
    const std::string n = std::to_string(number);
    text += "[Plugin" + n + "]\r\n";
    text += "Name=Helper number " + n + "\r\n";
    text += R"(Path=C:\Program Files\Helpers\helper)" + n + ".dll\r\n";
    text += "Enabled=" + std::to_string(number % 2) + "\r\n";
    text += "; last changed by the helper itself\r\n";
    text += "Window=" + std::to_string(number % 640) + "," + std::to_string(number % 480) +
            ",320,200\r\n\r\n";
}

}  // namespace

std::string MakeSettingsFile(std::size_t bytes) {
    std::string text;
    // The spare 512 bytes take the last section's overshoot, or the game's sections when bytes is
    // 0, without a reallocation.
    text.reserve(bytes + 512);
    for (std::size_t number = 0; text.size() + GameSections.size() < bytes; ++number) {
        AppendForeignSection(text, number);
    }
    text += GameSections;
    return text;
}

}  // namespace zoruka
