#include "app/game_session.h"

#include <QApplication>

#include "engine/sound_rules.h"
#include "window/program_files.h"

namespace zoruka {

GameSession::GameSession()
    : window_(settings_, {storage_, help_, waveOutput_, boxes_, *this, clock_, random_}),
      dialogs_(&window_, settings_, random_) {
    // The four sounds are read before the first match, so that playing one reads no file.
    const GameFolders folders = ProgramFolders();
    for (GameSound sound :
         {GameSound::Countdown, GameSound::Win, GameSound::Lose, GameSound::Draw}) {
        waveOutput_.Preload(SoundPath(folders, sound));
    }
}

void GameSession::Show() {
    QApplication::setWindowIcon(window_.windowIcon());
    window_.show();
}

void GameSession::BringForward() {
    window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_.show();
    window_.raise();
    window_.activateWindow();
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void GameSession::ShowOptions() {
    dialogs_.ShowOptions();
}

void GameSession::ShowScores() {
    dialogs_.ShowScores();
}

}  // namespace zoruka
