#include "settings/settings_place.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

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

// What a player's new file starts from: an installed game's shared defaults in the system's
// configuration folders, or else the file beside the program; nothing when none can be read.
std::optional<std::string> SharedDefaults(const std::string& besideProgram, const std::string& name,
                                          bool installedTree,
                                          const std::vector<std::string>& sharedFolders) {
    if (installedTree) {
        for (const std::string& folder : sharedFolders) {
            std::string path = folder;
            path.append(1, '/').append(name);
            if (std::optional<std::string> bytes = ReadFileBytes(path)) {
                return bytes;
            }
        }
    }
    return ReadFileBytes(besideProgram);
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

std::string HomeFolder(const char* home, uid_t user) {
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (std::size_t{1} << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (error != 0 || found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return {};
    }
    return found->pw_dir;
}

std::vector<std::string> SharedSettingsFolders(const char* xdgConfigDirs) {
    std::string_view dirs = xdgConfigDirs != nullptr ? xdgConfigDirs : "";
    if (dirs.empty()) {
        dirs = "/etc/xdg";
    }
    std::vector<std::string> folders;
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty() && dir[0] == '/') {
            folders.push_back(std::string(dir) + "/zoruka");
        }
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return folders;
}

std::string SettingsFileFor(const std::string& besideProgram, bool installedTree,
                            const std::string& playerFolder,
                            const std::vector<std::string>& sharedFolders) {
    if ((!installedTree && MayRewriteFile(besideProgram) && !OthersMayChange(besideProgram)) ||
        playerFolder.empty()) {
        return besideProgram;
    }
    const std::string name = besideProgram.substr(besideProgram.rfind('/') + 1);
    std::string own = playerFolder + "/" + name;
    struct stat info {};
    if (::lstat(own.c_str(), &info) == 0 || errno != ENOENT) {
        return own;
    }
    MakeFolders(playerFolder);
    if (const std::optional<std::string> shared =
            SharedDefaults(besideProgram, name, installedTree, sharedFolders)) {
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
