// ゾルカ: the program opens its board window and runs until the window is closed.

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/game_session.h"
#include "app/interface_translators.h"
#include "app/settings_file_owner.h"
#include "window/message_boxes.h"
#include "window/program_files.h"

namespace {

// --help and --version answer in one line, without opening a window; any other argument is
// ignored. Gives whether the program should go on.
bool AnswerCommandLine(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zoruka %s\n", ZORUKA_VERSION);
            return false;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: zoruka [--help | --version]: opens the ゾルカ card game window\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!AnswerCommandLine(argc, argv)) {
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zoruka"));
    QApplication::setApplicationVersion(QStringLiteral(ZORUKA_VERSION));
    // The desktop entry's name, so that the desktop finds the game's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zoruka"));
    // The language is chosen once, before any window is made.
    zoruka::InterfaceTranslators translators(
        zoruka::ChooseInterfaceLanguage(zoruka::LocaleVariablesOfEnvironment()),
        zoruka::QtTexts::Later);
    // One copy of the game on each settings file, so that no result won is lost to a second
    // copy's saves.
    const std::string settingsFile = zoruka::ProgramSettingsFile(zoruka::ProgramFolders());
    zoruka::SettingsFileOwner owner(settingsFile);
    if (!owner.Owns()) {
        std::fprintf(stderr, "zoruka: the game is already open on %s\n", settingsFile.c_str());
        translators.InstallQtTexts();
        zoruka::PlainMessageBoxes().ShowMessage(zoruka::AlreadyOpenText);
        return 0;
    }
    zoruka::GameSession session;
    owner.OnAnotherCopyStarted([&session] { session.BringForward(); });
    session.AfterFirstFrame([&translators] { translators.InstallQtTexts(); });
    session.Show();
    return QApplication::exec();
}
