// ゾルカ: the program opens its board window and runs until the window is closed.

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>

#include "dialogs/settings_dialogs.h"
#include "engine/sound_rules.h"
#include "engine/sources.h"
#include "media/help_viewer.h"
#include "media/wave_output.h"
#include "settings/file_settings_storage.h"
#include "window/board_window.h"
#include "window/message_boxes.h"
#include "window/program_files.h"

namespace {

// The dialogs edit the window's own settings record, so they are made once the window is.
class WindowDialogs final : public zoruka::GameDialogs {
  public:
    void Attach(zoruka::BoardWindow& window) {
        zoruka::Table& table = window.MatchTable();
        dialogs_.emplace(&window, table.settings, table.random);
    }
    void ShowOptions() override { dialogs_->ShowOptions(); }
    void ShowScores() override { dialogs_->ShowScores(); }

  private:
    std::optional<zoruka::SettingsDialogs> dialogs_;
};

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

    zoruka::FileSettingsStorage storage;
    zoruka::HelpWindowViewer help;
    zoruka::QtWaveOutput waveOutput;
    zoruka::PlainMessageBoxes boxes;
    WindowDialogs dialogs;
    zoruka::SteadyTickSource clock;
    zoruka::BoardWindow window({storage, help, waveOutput, boxes, dialogs, clock});
    dialogs.Attach(window);

    // The four sounds are read before the first match, so that playing one reads no file.
    const zoruka::GameFolders folders = zoruka::ProgramFolders();
    for (zoruka::GameSound sound : {zoruka::GameSound::Countdown, zoruka::GameSound::Win,
                                    zoruka::GameSound::Lose, zoruka::GameSound::Draw}) {
        waveOutput.Preload(zoruka::SoundPath(folders, sound));
    }

    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    return QApplication::exec();
}
