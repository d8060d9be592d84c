#pragma once
// Where the game's own files (the wave files, the help document) are found: beside the program
// first, so that a build tree or a copy carried around in one folder keeps working, then in the
// data folder of an installed tree, which is found from the program's folder so that the whole
// tree may be moved.

#include <string>
#include <string_view>

namespace zoruka {

struct GameFolders {
    std::string Program;        // the executable's folder
    std::string InstalledData;  // where an installed tree keeps the game's data
};

// The folders of a program in programFolder whose installed data lie at dataFromProgram, a
// path relative to it.
GameFolders FoldersOfProgram(const std::string& programFolder, std::string_view dataFromProgram);

// The file named name in the first folder that holds it; beside the program when neither
// does, so that a missing file fails where and as it does for a copy in one folder.
std::string FindGameFile(const GameFolders& folders, std::string_view name);

// The program runs from an installed tree: the installed data folder is there. A build tree or
// a copy in one folder has none.
bool IsInstalledTree(const GameFolders& folders);

}  // namespace zoruka
