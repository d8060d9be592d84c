/*
 * Works out paths from the running executable's location and the player's environment, afresh on
 * each call. The executable's path comes from Qt, so the application object must exist before it
 * is asked for. The settings file and the password file share one lookup of the player's folder.
 */
#include "window/program_files.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdlib>

#include "settings/settings_place.h"

namespace zoruka {

GameFolders ProgramFolders() {
    // The installed tree's data folder, relative to its program folder, as the build was
    // configured to install them.
    return FoldersOfProgram(QCoreApplication::applicationDirPath().toStdString(),
                            ZORUKA_DATA_FROM_PROGRAM);
}

std::string ProgramModule(std::string_view fileName) {
    return FindGameFile(FoldersOfProgram(QCoreApplication::applicationDirPath().toStdString(),
                                         ZORUKA_MODULES_FROM_PROGRAM),
                        fileName);
}

std::string ProgramBaseName() {
    // Only the last suffix is cut: "game.v2.bin" gives "game.v2".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

namespace {

std::string PlayerFolder() {
    const std::string home = HomeFolder(std::getenv("HOME"), ::getuid());
    return PlayerSettingsFolder(std::getenv("XDG_CONFIG_HOME"), home.c_str());
}

}  // namespace

std::string ProgramSettingsFile(const GameFolders& folders) {
    // The candidate beside the program: "/opt/g" and "game" give "/opt/g/game.INI", the suffix in
    // capitals.
    return SettingsFileFor(folders.Program + "/" + ProgramBaseName() + ".INI",
                           IsInstalledTree(folders), PlayerFolder(),
                           SharedSettingsFolders(std::getenv("XDG_CONFIG_DIRS")));
}

std::string ProgramTurnPasswordFile() {
    const std::string folder = PlayerFolder();
    // Without the empty check, a player with no folder would get "/turn-password", at the file
    // system's root.
    return folder.empty() ? std::string() : folder + "/turn-password";
}

}  // namespace zoruka
