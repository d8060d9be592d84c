// Plays the installed program the way a player would, for the installed-program test. Loaded
// into the program with LD_PRELOAD (it is never installed), it opens the rules from the help
// menu, starts a match and closes the window once the match is over. The settings file gives
// the lower side to the keyboard (keys J, K, L and ;) and the upper one to the computer; the
// hook plays the lower side as a hasty player who presses its four keys and the isse key
// (Return) in turn, so that the match goes on to its end and counts. What it sees goes to
// standard output, a line each:
//
//   hook: audio outputs N       sound outputs the program can play on
//   hook: help shown: TITLE     a help window opened on the game's rules
//   hook: box: TEXT             a message box (a missing help or sound file shows one)
//   hook: sound module PATH     the sound module the program loaded for the match
//   hook: match over            the Start button is back after a match
//   hook: timed out             the match took too long; the program exits with 3

#include <link.h>

#include <QApplication>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "tests/support/preloaded_player.h"

namespace {

using zoruka::preloaded::PressKey;
using zoruka::preloaded::ReportBoxes;
using zoruka::preloaded::ShownBoardWindow;
using zoruka::preloaded::Trigger;

constexpr int PollMilliseconds = 100;
constexpr int HelpMilliseconds = 1500;
constexpr int MatchMilliseconds = 150000;
// The lower side's four keys and the isse key, pressed in turn, one a poll: each comes after
// the lock-out of a foul the one before may have made (50 ms in the test's settings).
constexpr Qt::Key PlayerKeys[] = {Qt::Key_J, Qt::Key_K, Qt::Key_L, Qt::Key_Semicolon,
                                  Qt::Key_Return};
constexpr int PollsPerKey = 1;

void Say(const QString& line) {
    std::printf("hook: %s\n", qPrintable(line));
    std::fflush(stdout);
}

// The file the game's sound module was loaded from; empty when it was not loaded.
QString LoadedSoundModule() {
    QString found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t /*size*/, void* data) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.ends_with("/zoruka_sound.so")) {
                *static_cast<QString*>(data) =
                    QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
            }
            return 0;
        },
        &found);
    return found.isEmpty() ? found : QFileInfo(found).canonicalFilePath();
}

QWidget* ShownHelpWindow(const QWidget* board) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != board && widget->isVisible() &&
            qobject_cast<QMessageBox*>(widget) == nullptr && !widget->windowTitle().isEmpty()) {
            return widget;
        }
    }
    return nullptr;
}

class Player final : public QObject {
  public:
    Player() {
        timer_.setInterval(PollMilliseconds);
        connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
        timer_.start();
        elapsed_.start();
    }

  private:
    enum class Stage { WaitForBoard, HelpOpening, MatchStarting, MatchRunning };

    void Step() {
        ReportBoxes(Say);
        if (elapsed_.elapsed() > MatchMilliseconds) {
            Say(QStringLiteral("timed out"));
            QCoreApplication::exit(3);
            return;
        }
        switch (stage_) {
            case Stage::WaitForBoard:
                board_ = ShownBoardWindow();
                if (board_ != nullptr) {
                    Say(QStringLiteral("audio outputs %1")
                            .arg(QMediaDevices::audioOutputs().size()));
                    stage_ = Stage::HelpOpening;
                    since_.start();
                    Trigger(board_, "MenuHowto", Say);
                }
                return;
            case Stage::HelpOpening:
                if (since_.elapsed() < HelpMilliseconds) {
                    return;
                }
                if (QWidget* help = ShownHelpWindow(board_)) {
                    Say(QStringLiteral("help shown: ") + help->windowTitle());
                    help->close();
                }
                stage_ = Stage::MatchStarting;
                Trigger(board_, "MenuStart", Say);
                return;
            case Stage::MatchStarting:
                start_ = board_->findChild<QPushButton*>();
                if (start_ != nullptr && !start_->isVisible()) {
                    stage_ = Stage::MatchRunning;
                }
                return;
            case Stage::MatchRunning:
                if (start_->isVisible()) {
                    Say(QStringLiteral("sound module ") + LoadedSoundModule());
                    Say(QStringLiteral("match over"));
                    timer_.stop();
                    board_->close();
                } else if (++polls_ % PollsPerKey == 0) {
                    PressKey(board_, PlayerKeys[(polls_ / PollsPerKey) % std::size(PlayerKeys)]);
                }
                return;
        }
    }

    QTimer timer_;
    QElapsedTimer elapsed_;
    QElapsedTimer since_;
    Stage stage_ = Stage::WaitForBoard;
    QMainWindow* board_ = nullptr;
    QPushButton* start_ = nullptr;
    int polls_ = 0;
};

// Called as the program makes its application object, before its window exists.
void StartPlaying() {
    auto* player = new Player;
    player->setParent(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartPlaying)
