#include "settings/settings_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "settings/safe_file.h"

namespace zoruka {
namespace {

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
// The configuration folders are the player's alone.
constexpr mode_t kPlayerFolderMode = S_IRWXU;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool MayUse(const std::string& path, int access) {
    return ::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) == 0;
}

// A save beside the program would succeed: the file there may be read and written (in place,
// should the folder take no new file), or it is missing and the folder takes a new one. A file
// without any write bit is one the player keeps as it is.
bool CanKeepFileAt(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno == ENOENT && MayUse(FolderOf(path), W_OK | X_OK);
    }
    return S_ISREG(info.st_mode) && (info.st_mode & kAnyWriteBit) != 0 && MayUse(path, R_OK | W_OK);
}

// Makes the folder and those above it that are missing.
void MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), kPlayerFolderMode) != 0 && errno != EEXIST) {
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
    if ((!installedTree && CanKeepFileAt(besideProgram)) || playerFolder.empty()) {
        return besideProgram;
    }
    const std::string own = playerFolder + "/" + besideProgram.substr(besideProgram.rfind('/') + 1);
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
