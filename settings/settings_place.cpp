#include "settings/settings_place.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "settings/safe_file.h"

namespace zoruka {
namespace {

// The configuration folders are the player's alone.
constexpr mode_t PlayerFolderMode = S_IRWXU;

// Makes the folder and those above it that are missing.
void MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), PlayerFolderMode) != 0 && errno != EEXIST) {
            return;
        }
        if (slash == std::string::npos) {
            return;
        }
    }
}

}  // namespace

std::string PlayerSettingsFolder(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return std::string(xdgConfigHome) + "/zoruka";
    }
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.config/zoruka";
    }
    return {};
}

std::string SettingsFileFor(const std::string& besideProgram, bool installedTree,
                            const std::string& playerFolder) {
    if ((!installedTree && MayRewriteFile(besideProgram)) || playerFolder.empty()) {
        return besideProgram;
    }
    std::string own = playerFolder + "/" + besideProgram.substr(besideProgram.rfind('/') + 1);
    struct stat info {};
    if (::lstat(own.c_str(), &info) == 0 || errno != ENOENT) {
        return own;
    }
    MakeFolders(playerFolder);
    if (const std::optional<std::string> shared = ReadFileBytes(besideProgram)) {
        const std::error_code error =
            RewriteFile(own, [&shared](std::string& bytes) { bytes = *shared; });
        if (error) {
            std::fprintf(stderr, "zoruka: the settings could not be copied to %s: %s\n",
                         own.c_str(), error.message().c_str());
        }
    }
    return own;
}

}  // namespace zoruka
