/*
 * Joins folders and names into paths and asks the file system which of them exist; nothing is
 * opened or remembered, so an answer holds for the moment of the call.
 */
#include "engine/game_files.h"

#include <sys/stat.h>

namespace zoruka {
namespace {

// stat follows symbolic links, so a link to a regular file counts, while a folder of that name
// does not.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string InFolder(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

}  // namespace

GameFolders FoldersOfProgram(const std::string& programFolder, std::string_view dataFromProgram) {
    return {programFolder, InFolder(programFolder, dataFromProgram)};
}

std::string FindGameFile(const GameFolders& folders, std::string_view name) {
    std::string beside = InFolder(folders.Program, name);
    if (IsRegularFile(beside) || folders.InstalledData.empty()) {
        return beside;
    }
    const std::string installed = InFolder(folders.InstalledData, name);
    return IsRegularFile(installed) ? installed : beside;
}

bool IsInstalledTree(const GameFolders& folders) {
    struct stat info {};
    return !folders.InstalledData.empty() && ::stat(folders.InstalledData.c_str(), &info) == 0 &&
           S_ISDIR(info.st_mode);
}

}  // namespace zoruka
