// ゾルカ: the program opens its board window and runs until the window is closed.

#include <QApplication>
#include <optional>

#include "dialogs/settings_dialogs.h"
#include "engine/sound_rules.h"
#include "engine/sources.h"
#include "media/help_viewer.h"
#include "media/wave_output.h"
#include "settings/file_settings_storage.h"
#include "window/board_window.h"
#include "window/message_boxes.h"

namespace {

// The dialogs edit the window's own settings record, so they are made once the window is.
class WindowDialogs final : public zoruka::GameDialogs {
  public:
    void Attach(zoruka::BoardWindow& window) {
        zoruka::Table& table = window.MatchTable();
        dialogs_.emplace(&window, table.Settings, table.Random);
    }
    void ShowOptions() override { dialogs_->ShowOptions(); }
    void ShowScores() override { dialogs_->ShowScores(); }

  private:
    std::optional<zoruka::SettingsDialogs> dialogs_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zoruka"));

    zoruka::FileSettingsStorage storage;
    zoruka::HelpWindowViewer help;
    zoruka::QtWaveOutput waveOutput;
    zoruka::PlainMessageBoxes boxes;
    WindowDialogs dialogs;
    zoruka::SteadyTickSource clock;
    zoruka::BoardWindow window({storage, help, waveOutput, boxes, dialogs, clock});
    dialogs.Attach(window);

    // The four sounds are read before the first match, so that playing one reads no file.
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    for (zoruka::GameSound sound : {zoruka::GameSound::Countdown, zoruka::GameSound::Win,
                                    zoruka::GameSound::Lose, zoruka::GameSound::Draw}) {
        waveOutput.Preload(zoruka::SoundPath(programDir, sound));
    }

    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    return QApplication::exec();
}
