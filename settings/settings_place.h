#pragma once
// Where a run keeps its settings file. A build tree or a copy of the game in one folder keeps
// it beside the program, where it can be kept there; an installed game, or a copy in a folder
// the player may not write, keeps one file for each player in the player's configuration
// folder, started on its first use from a copy of the shared defaults.

#include <sys/types.h>

#include <string>
#include <vector>

namespace zoruka {

// The user's home folder: home ($HOME, may be null) when it is an absolute path, otherwise the
// one the user database gives for user; empty when neither is known.
std::string HomeFolder(const char* home, uid_t user);

// The folders shared defaults of the game's settings are looked for in, most important first:
// the zoruka folder of each absolute entry of xdgConfigDirs ($XDG_CONFIG_DIRS, may be null),
// or /etc/xdg/zoruka when it is unset or empty.
std::vector<std::string> SharedSettingsFolders(const char* xdgConfigDirs);

// The player's own folder for the game's settings: $XDG_CONFIG_HOME/zoruka, or
// $HOME/.config/zoruka when XDG_CONFIG_HOME is unset, empty or not an absolute path. Empty when
// neither is known. Either argument may be null, as getenv gives it.
std::string PlayerSettingsFolder(const char* xdgConfigHome, const char* home);

// The settings file this run uses, for the file besideProgram beside the executable.
//
// Beside the program when the program does not run from an installed tree, the file there can
// be read and written, or can be made there when it is missing, and no one but the player may
// change it: the folder is neither sticky nor writable by all nor another user's, and the file
// is the player's own. Otherwise the file of the same name in playerFolder. When that file
// does not exist yet, playerFolder is made (for the player alone) and the shared defaults, if
// there are any, are copied there, so that shared settings and lines of other programs carry
// over: for an installed tree the first readable file of that name in sharedFolders, else the
// file beside the program, if it can be read. An empty playerFolder leaves the file beside the
// program.
std::string SettingsFileFor(const std::string& besideProgram, bool installedTree,
                            const std::string& playerFolder,
                            const std::vector<std::string>& sharedFolders = {});

}  // namespace zoruka
