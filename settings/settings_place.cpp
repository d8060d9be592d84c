#include "settings/settings_place.h"

#include <sys/stat.h>
#include <unistd.h>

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

// Whether anyone but the player (or the system) may change what the path names: its folder is
// sticky, writable by every user or another user's, or the file, or a link in its place, is
// another user's. Such a file may be swapped at any moment for a link to one of the player's
// own files, which the next save would then rewrite.
bool OthersMayChange(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    const uid_t player = ::geteuid();
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & (S_ISVTX | S_IWOTH)) != 0 ||
        (info.st_uid != player && info.st_uid != 0)) {
        return true;
    }
    if (::lstat(file.c_str(), &info) != 0) {
        return errno != ENOENT;
    }
    return info.st_uid != player;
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
    if ((!installedTree && MayRewriteFile(besideProgram) && !OthersMayChange(besideProgram)) ||
        playerFolder.empty()) {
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
