#pragma once
// The two dialogs of a network match. The Host dialog opens the port and shows what to tell
// the friend (this machine's addresses and the join code) and what will be played; the Join
// dialog takes the host's address, port and code. Neither touches a socket: they ask through
// their signals and show what they are told, inline, so that no box is ever opened from a
// socket's callback. Both open without blocking (open(), not exec()).

#include <QStringList>
#include <cstdint>

#include "dialogs/fixed_dialog.h"
#include "engine/game_settings.h"
#include "link/messages.h"
#include "settings/settings_file.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zoruka {

// The player's own device in a network match, mouse or keyboard: a computer side plays
// with the mouse, so that the person's result is counted as theirs.
std::int32_t NetworkDevice(std::int32_t device);

class HostDialog : public FixedDialog {
    Q_OBJECT

  public:
    HostDialog(const GameSettings& settings, const NetworkSettings& network,
               const QStringList& addresses, QWidget* parent = nullptr);

    // Listening: the code in large digits and "waiting for a player"; the choices are fixed.
    void ShowWaiting(int code);
    // The port could not be opened; the reason is the system's.
    void ShowPortUnusable(const QString& reason);
    // Three wrong codes in a row: listening stopped, to be started again by hand.
    void ShowTooManyWrongCodes();

  signals:
    void ListenAsked(int port, std::int32_t device, bool evenDelay);

  private:
    void SetStatus(const QString& text);
    void SetChoicesEnabled(bool enabled);

    QSpinBox* port_ = nullptr;
    QButtonGroup* device_ = nullptr;
    QCheckBox* evenDelay_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* listen_ = nullptr;
};

// Why a join did not succeed, as the Join dialog tells it.
enum class JoinProblem {
    BadAddress,
    CouldNotConnect,
    WrongCode,
    Busy,            // a match is in progress with another guest
    VersionsDiffer,  // the host's program and this one cannot play each other
    Lost,            // the connection ended before the host answered
};

class JoinDialog : public FixedDialog {
    Q_OBJECT

  public:
    JoinDialog(const GameSettings& settings, const NetworkSettings& network,
               QWidget* parent = nullptr);

    void ShowConnecting();
    // The host's version and this program's matter only for VersionsDiffer.
    void ShowProblem(JoinProblem problem, ProgramVersion host = {}, ProgramVersion own = {});

  signals:
    void JoinAsked(const QString& address, int port, int code, std::int32_t device);

  private:
    void AskToJoin();
    void SetStatus(const QString& text);
    void SetChoicesEnabled(bool enabled);

    QLineEdit* address_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* code_ = nullptr;
    QButtonGroup* device_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* join_ = nullptr;
};

}  // namespace zoruka
