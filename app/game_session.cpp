/*
 * Builds and holds everything one run needs, and passes the window's requests on to the dialogs.
 * The constructor reads the sounds, makes the board window over the services, then the dialogs on
 * that window, and last network play, which works on the same settings record. Internet services
 * are asked for through a callback, so nothing is loaded for them at the start.
 */
#include "app/game_session.h"

#include <QApplication>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "engine/sound_rules.h"
#include "media/sound_module.h"
#include "window/board_view.h"
#include "window/program_files.h"

namespace zoruka {
namespace {

// This program's version as the other machine is told it: "2.0" is 2 and 0.
ProgramVersion ThisProgram() {
    const QStringList parts = QString::fromLatin1(ZORUKA_VERSION).split(QLatin1Char('.'));
    // A missing part reads as an empty text and so as 0: "3" gives 3 and 0, and "3.1.4" gives 3
    // and 1. Each part must fit in a byte, as 256 would wrap to 0.
    return {static_cast<std::uint8_t>(parts.value(0).toUInt()),
            static_cast<std::uint8_t>(parts.value(1).toUInt())};
}

// The four sounds are read as the sound output is loaded, so that playing one reads no file.
std::vector<std::string> GameSoundFiles() {
    const GameFolders folders = ProgramFolders();
    std::vector<std::string> paths;
    for (GameSound sound :
         {GameSound::Countdown, GameSound::Win, GameSound::Lose, GameSound::Draw}) {
        paths.push_back(SoundPath(folders, sound));
    }
    return paths;
}

}  // namespace

// Members are made in the order the header declares them, whatever the order here, and go in
// reverse. network_ is declared last, so it goes while the window, the storage and the internet
// module it refers to still live.
GameSession::GameSession()
    : waveOutput_(ProgramModule(SoundModuleFile), GameSoundFiles()),
      window_(settings_, {storage_, help_, waveOutput_, boxes_, *this, clock_, random_}),
      dialogs_(&window_, settings_, storage_, random_),
      internetModule_(ProgramModule(InternetModuleFile)),
      network_(window_, settings_, storage_, boxes_, ThisProgram(), {},
               [this](std::string& problem) -> const InternetServices* {
                   // Services() comes first, as Problem() is read for the outcome of that call.
                   const InternetServices* services = internetModule_.Services();
                   problem = internetModule_.Problem();
                   return services;
               }) {}

void GameSession::Show() {
    window_.show();
}

void GameSession::AfterFirstFrame(const std::function<void()>& then) {
    // Queued, so `then` runs from the event loop after the paint that sent the signal has
    // returned; single-shot, so later paints do not run it again.
    QObject::connect(window_.Board(), &BoardView::FirstPainted, &window_, then,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void GameSession::BringForward() {
    // Only the minimized flag is cleared, so a maximized window comes back maximized.
    window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_.show();
    window_.raise();
    window_.activateWindow();
    // The dialog is raised after the window, which would otherwise cover it.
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
