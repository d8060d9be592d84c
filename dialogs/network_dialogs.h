#pragma once
// The dialogs of a network match. The Host dialog opens the port and shows what to tell
// the friend (this machine's addresses and the join code) and what will be played; the Join
// dialog takes the host's address, port and code. Neither touches a socket: they ask through
// their signals and show what they are told, inline, so that no box is ever opened from a
// socket's callback. They open without blocking (open(), not exec()).
//
// Over the internet, the Internet Host dialog asks for the same choices as the Host dialog
// and shows each step of the hosting (the router's port, the outside address, the invitation)
// as it goes, then the invitation with a Copy button; the Invitation Join dialog takes the
// pasted invitation and shows each step of the join. A failure is told inside the dialog, with
// what it means and what would help.

#include <QStringList>
#include <cstdint>
#include <vector>

#include "dialogs/fixed_dialog.h"
#include "engine/game_settings.h"
#include "link/messages.h"
#include "net/internet_steps.h"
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

// The steps of a hosting or a join, one line each: to come, under way, done (with what it
// found) or failed.
class StepList : public QWidget {
    Q_OBJECT

  public:
    StepList(const QRect& place, QWidget* parent);

    // Lines for the steps, all to come; a list shown before is replaced.
    void Show(const std::vector<QString>& captions);
    void Started(std::size_t index);
    void Done(std::size_t index, const QString& detail);
    // The step under way failed.
    void FailRunning();

  private:
    enum class Progress { ToCome, Running, Done, Failed };
    void Paint(std::size_t index, Progress progress, const QString& detail = {});

    std::vector<QString> captions_;
    std::vector<QLabel*> lines_;
    std::vector<Progress> progress_;
};

class InternetHostDialog : public FixedDialog {
    Q_OBJECT

  public:
    InternetHostDialog(const GameSettings& settings, QWidget* parent = nullptr);

    void ShowSteps(const std::vector<HostingStep>& steps);
    void ShowStepStarted(HostingStep step);
    void ShowStepDone(HostingStep step, const QString& detail);
    // The hosting ended: what failed, what it means and what would help. The choices are
    // free again for another try.
    void ShowFailure(HostingFailure why, const QString& detail);
    void ShowInvitation(const QString& text);
    // Three wrong codes in a row: the hosting stopped.
    void ShowTooManyWrongCodes();
    // A caller held another key: told, and the hosting goes on.
    void ShowWrongKeyCaller();

  signals:
    void HostAsked(bool useRouter, std::int32_t device, bool evenDelay);

  private:
    void SetChoicesEnabled(bool enabled);

    std::vector<HostingStep> steps_;
    QCheckBox* useRouter_ = nullptr;
    QButtonGroup* device_ = nullptr;
    QCheckBox* evenDelay_ = nullptr;
    StepList* stepList_ = nullptr;
    QLineEdit* invitation_ = nullptr;
    QPushButton* copy_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* host_ = nullptr;
};

class InvitationJoinDialog : public FixedDialog {
    Q_OBJECT

  public:
    InvitationJoinDialog(const GameSettings& settings, QWidget* parent = nullptr);

    void ShowSteps(const std::vector<JoiningStep>& steps);
    void ShowStepStarted(JoiningStep step);
    void ShowStepDone(JoiningStep step, const QString& detail);
    // The join ended, and why; the invitation may be pasted again.
    void ShowFailure(JoiningFailure why, const QString& detail);
    // The host's link turned the guest away or the connection ended before it answered.
    void ShowProblem(JoinProblem problem, ProgramVersion host = {}, ProgramVersion own = {});

  signals:
    void JoinAsked(const QString& invitation, std::int32_t device);

  private:
    void AskToJoin();
    void Stopped(const QString& text);
    void SetChoicesEnabled(bool enabled);

    std::vector<JoiningStep> steps_;
    QLineEdit* invitation_ = nullptr;
    QPushButton* paste_ = nullptr;
    QButtonGroup* device_ = nullptr;
    StepList* stepList_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* join_ = nullptr;
};

}  // namespace zoruka
