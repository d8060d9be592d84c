#pragma once
// The program's own place: the executable's folder and base name, and from them where its data
// and its settings file are.

#include <string>
#include <string_view>

#include "engine/game_files.h"

namespace zoruka {

// Beside the executable, then the data folder of the tree it is installed in.
GameFolders ProgramFolders();

// A module of the program's own, by its file name: beside the executable, then in the module
// folder of the tree it is installed in.
std::string ProgramModule(std::string_view fileName);

// The executable's base name, which the help document and the settings file are named after.
std::string ProgramBaseName();

// The settings file of this run and of the player who runs it.
std::string ProgramSettingsFile(const GameFolders& folders);

// The file of the TURN password, in the player's own settings folder whichever settings file
// the run uses; empty when the player has no folder.
std::string ProgramTurnPasswordFile();

}  // namespace zoruka
