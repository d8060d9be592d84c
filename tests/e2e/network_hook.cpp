// Plays the real program the way a player of a network match would, for the two-program
// check. Loaded into the program with LD_PRELOAD (never installed), it hosts or joins from the
// Game menu through the dialogs, then plays the lower side as a hasty keyboard player who
// presses its four keys and the isse key in turn. What it sees goes to standard output, a
// line each, with the milliseconds since the program started:
//
//   hook: <ms> joined                   the dialog closed on a joined link
//   hook: <ms> match started            the match is in play on this board
//   hook: <ms> play ended               the board is no longer in play
//   hook: <ms> match over               the result is shown; the board is saved as a picture
//   hook: <ms> box: TEXT                a message box, which the hook then closes
//   hook: <ms> cpu: TICKS               as a match starts and ends: the program's CPU time
//   hook: <ms> status: TEXT             the network status in the menu bar's corner changed
//   hook: <ms> internet libraries: LIST the libraries of internet play the program has mapped
//   hook: <ms> invitation status: TEXT  what the invitation's dialog says of a pasted line
//   hook: <ms> invitation TEXT          the internet host's invitation, copied to the clipboard
//   hook: <ms> pasted TEXT              what the internet guest pasted into its dialog
//   hook: <ms> failed: TEXT             what an internet dialog says went wrong
//
// The first time a match stands still on this board, and the first time its countdown to go
// on shows, the whole window is saved as <role>-paused.png and <role>-resuming.png.
//
// ZORUKA_HOOK_ROLE is host, guest or local (a match on one machine, no network: against the
// computer, or, where the settings give the upper side the keyboard, against a second hasty
// keyboard player on the upper side's keys), or internethost and internetguest: over the
// internet, through Host over the Internet and Join with an Invitation, the invitation carried
// on the clipboard as a player carries it (the host presses Copy, the guest Paste) and each
// dialog saved as a picture as it shows its steps; or invitation: with the board shown, it
// opens Join with an Invitation, pastes a line that is no invitation, which nothing is sent
// for, says what the dialog says and quits, telling the internet libraries mapped before and
// after;
// ZORUKA_HOOK_BOX_MS, when given, is how long a box stays open before the hook closes it, as a
// player who listens lets the screen reader say it (otherwise it closes at once);
// ZORUKA_HOOK_DIR is a folder both programs share: the host writes the join code there and the
// boards go there as pictures; the hook makes its program quit when a file "quit" appears in
// it, and holds its keys while a file "hold" is there; the internet host writes a file
// "invited" there once its invitation is on the clipboard. ZORUKA_HOOK_PORT is the port the
// host listens on; ZORUKA_HOOK_ADDRESS the host's address the guest joins (127.0.0.1 when not
// given); ZORUKA_HOOK_MATCHES how many matches the host (or the local program) starts, one
// after the other (one when not given).

#include <sys/times.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "tests/support/preloaded_player.h"

namespace {

using zoruka::preloaded::PressKey;
using zoruka::preloaded::ReportBoxes;
using zoruka::preloaded::ShownBoardWindow;
using zoruka::preloaded::Trigger;

constexpr int PollMilliseconds = 50;
// Two polls a key: each key comes after the lock-out of a foul the one before may have made.
constexpr Qt::Key PlayerKeys[] = {Qt::Key_J, Qt::Key_K, Qt::Key_L, Qt::Key_Semicolon,
                                  Qt::Key_Return};
// The upper side's keys in a local match between two keyboard players, pressed between the
// lower side's, as two players at two machines press each at their own moments.
constexpr Qt::Key UpperPlayerKeys[] = {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_Return};
constexpr int PollsPerKey = 2;
// After the result shows, the last picture from the other machine has this long to arrive.
constexpr int SettleMilliseconds = 1500;

QElapsedTimer& SinceStart() {
    static QElapsedTimer timer;
    return timer;
}

void Say(const QString& line) {
    std::printf("hook: %lld %s\n", static_cast<long long>(SinceStart().elapsed()),
                qPrintable(line));
    std::fflush(stdout);
}

QString Env(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

// The libraries of internet play this process has mapped, by name, or "none".
QString MappedInternetLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return QStringLiteral("(no /proc/self/maps)");
    }
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    QStringList found;
    for (const char* name : {"libssl", "libcrypto", "libminiupnpc", "libnatpmp", "libnice"}) {
        if (mapped.contains(QStringLiteral("/%1.so").arg(QLatin1String(name)))) {
            found << QLatin1String(name);
        }
    }
    return found.isEmpty() ? QStringLiteral("none") : found.join(QLatin1Char(' '));
}

QDialog* ShownDialog(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible() &&
            dialog->objectName() == QLatin1String(name)) {
            return dialog;
        }
    }
    return nullptr;
}

class Player final : public QObject {
  public:
    Player() : role_(Env("ZORUKA_HOOK_ROLE")), folder_(Env("ZORUKA_HOOK_DIR")) {
        timer_.setInterval(PollMilliseconds);
        connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
        timer_.start();
    }

  private:
    enum class Stage {
        WaitForBoard,
        Opening,
        Inviting,
        Waiting,
        Joining,
        JoiningByInvitation,
        Linked,
        Playing,
        Settling,
        Failed,
        PastingInvitation,
        ReadingInvitation,
    };

    QString Status() const {
        auto* label = board_->findChild<QLabel*>(QStringLiteral("NetworkStatus"));
        return label != nullptr ? label->text() : QString();
    }

    // A match that stands still, or counts down to go on, is still in play.
    bool InPlay() const {
        if (role_.endsWith(QLatin1String("guest"))) {
            const QString status = Status();
            return status.startsWith(QStringLiteral("対戦中")) ||
                   status.startsWith(QStringLiteral("通信が遅れて")) || Paused(status) ||
                   Resuming(status);
        }
        return !start_->isVisible();
    }

    static bool Paused(const QString& status) {
        return status.startsWith(QStringLiteral("相手の接続が途切れて"));
    }
    static bool Resuming(const QString& status) {
        return status.endsWith(QStringLiteral("秒後に再開します"));
    }

    // Tells each new status, and saves the first paused and the first resuming window.
    void WatchStatus() {
        const QString status = Status();
        if (status == status_) {
            return;
        }
        status_ = status;
        Say(QStringLiteral("status: ") + status);
        bool& saved = Paused(status) ? pausedSaved_ : resumingSaved_;
        if ((Paused(status) || Resuming(status)) && !saved) {
            saved = true;
            board_->grab().save(
                QDir(folder_).filePath(role_ + (Paused(status) ? QStringLiteral("-paused.png")
                                                               : QStringLiteral("-resuming.png"))));
        }
    }

    bool Holding() const { return QFile::exists(QDir(folder_).filePath(QStringLiteral("hold"))); }

    void SaveBoard(const QString& name) {
        board_->centralWidget()->grab().save(QDir(folder_).filePath(name));
    }

    void SaveDialog(QWidget& dialog, const QString& name) {
        dialog.grab().save(QDir(folder_).filePath(role_ + QLatin1Char('-') + name));
    }

    void Touch(const QString& name) {
        QSaveFile file(QDir(folder_).filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.commit();
        }
    }

    // An internet dialog that failed says so in red and offers its button again.
    bool FailedIn(QWidget& dialog, const char* button) {
        const QString status = dialog.findChild<QLabel*>(QStringLiteral("TxtStatus"))->text();
        if (status.isEmpty() ||
            !dialog.findChild<QPushButton*>(QLatin1String(button))->isEnabled()) {
            return false;
        }
        SaveDialog(dialog, QStringLiteral("failed.png"));
        Say(QStringLiteral("failed: ") + status);
        stage_ = Stage::Failed;
        return true;
    }

    void SayCpu() {
        tms used{};
        ::times(&used);
        Say(QStringLiteral("cpu: %1").arg(used.tms_utime + used.tms_stime));
    }

    // Says each box as it shows and closes it once it has been open the reading time.
    void CloseBoxes() {
        if (boxReading_ <= 0) {
            ReportBoxes(Say);
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible()) {
                continue;
            }
            if (box != readBox_) {
                readBox_ = box;
                Say(QStringLiteral("box: ") + box->text());
                boxShown_.start();
            } else if (boxShown_.elapsed() >= boxReading_) {
                readBox_ = nullptr;
                box->done(QMessageBox::Ok);
            }
        }
    }

    void Step() {
        CloseBoxes();
        if (!folder_.isEmpty() && QFile::exists(QDir(folder_).filePath(QStringLiteral("quit")))) {
            timer_.stop();
            board_->close();
            return;
        }
        if (board_ != nullptr) {
            WatchStatus();
        }
        switch (stage_) {
            case Stage::WaitForBoard:
                board_ = ShownBoardWindow();
                if (board_ == nullptr) {
                    return;
                }
                start_ = board_->findChild<QPushButton*>(QStringLiteral("CmdStart"));
                if (role_ == QLatin1String("host")) {
                    Trigger(board_, "MenuHost", Say);
                    stage_ = Stage::Opening;
                } else if (role_ == QLatin1String("internethost")) {
                    hostDialog_ = "HostInternetGame";
                    Trigger(board_, "MenuHostInternet", Say);
                    stage_ = Stage::Opening;
                } else if (role_ == QLatin1String("guest")) {
                    stage_ = Stage::Joining;
                } else if (role_ == QLatin1String("internetguest")) {
                    stage_ = Stage::JoiningByInvitation;
                } else if (role_ == QLatin1String("invitation")) {
                    Say(QStringLiteral("internet libraries: ") + MappedInternetLibraries());
                    Trigger(board_, "MenuJoinInvitation", Say);
                    stage_ = Stage::PastingInvitation;
                } else {
                    Trigger(board_, "MenuStart", Say);
                    stage_ = Stage::Linked;
                }
                return;
            case Stage::Opening:
                if (QDialog* internet = ShownDialog("HostInternetGame")) {
                    SaveDialog(*internet, QStringLiteral("choices.png"));
                    internet->findChild<QPushButton*>(QStringLiteral("CmdHost"))->click();
                    SaveDialog(*internet, QStringLiteral("steps.png"));
                    stage_ = Stage::Inviting;
                } else if (QDialog* dialog = ShownDialog("HostGame")) {
                    dialog->findChild<QSpinBox*>(QStringLiteral("TxtPort"))
                        ->setValue(Env("ZORUKA_HOOK_PORT").toInt());
                    dialog->findChild<QPushButton*>(QStringLiteral("CmdListen"))->click();
                    const QString code =
                        dialog->findChild<QLabel*>(QStringLiteral("TxtCode"))->text().remove(' ');
                    QSaveFile file(QDir(folder_).filePath(QStringLiteral("code")));
                    if (file.open(QIODevice::WriteOnly)) {
                        file.write(code.toLatin1());
                        file.commit();
                    }
                    stage_ = Stage::Waiting;
                }
                return;
            case Stage::Inviting:
                if (QDialog* dialog = ShownDialog("HostInternetGame")) {
                    const QString invitation =
                        dialog->findChild<QLineEdit*>(QStringLiteral("TxtInvitation"))->text();
                    if (!invitation.isEmpty()) {
                        dialog->findChild<QPushButton*>(QStringLiteral("CmdCopy"))->click();
                        SaveDialog(*dialog, QStringLiteral("invitation.png"));
                        Say(QStringLiteral("invitation ") + invitation);
                        Touch(QStringLiteral("invited"));
                        stage_ = Stage::Waiting;
                    } else {
                        FailedIn(*dialog, "CmdHost");
                    }
                }
                return;
            case Stage::Waiting:
                if (ShownDialog(hostDialog_) == nullptr) {
                    Say(QStringLiteral("joined"));
                    QMetaObject::invokeMethod(start_, &QPushButton::click, Qt::QueuedConnection);
                    stage_ = Stage::Linked;
                }
                return;
            case Stage::Joining: {
                QFile code(QDir(folder_).filePath(QStringLiteral("code")));
                QDialog* dialog = ShownDialog("JoinGame");
                if (dialog == nullptr && !joinAsked_) {
                    if (code.open(QIODevice::ReadOnly)) {
                        code_ = QString::fromLatin1(code.readAll());
                        Trigger(board_, "MenuJoin", Say);
                        joinAsked_ = true;
                    }
                } else if (dialog != nullptr && !joinClicked_) {
                    dialog->findChild<QLineEdit*>(QStringLiteral("TxtAddress"))->setText(address_);
                    dialog->findChild<QSpinBox*>(QStringLiteral("TxtPort"))
                        ->setValue(Env("ZORUKA_HOOK_PORT").toInt());
                    dialog->findChild<QLineEdit*>(QStringLiteral("TxtCode"))->setText(code_);
                    dialog->findChild<QPushButton*>(QStringLiteral("CmdJoin"))->click();
                    joinClicked_ = true;
                } else if (dialog == nullptr && joinClicked_) {
                    Say(QStringLiteral("joined"));
                    stage_ = Stage::Linked;
                }
                return;
            }
            case Stage::JoiningByInvitation: {
                QDialog* dialog = ShownDialog("JoinInternetGame");
                if (dialog == nullptr && !joinAsked_) {
                    if (QFile::exists(QDir(folder_).filePath(QStringLiteral("invited")))) {
                        Trigger(board_, "MenuJoinInvitation", Say);
                        joinAsked_ = true;
                    }
                } else if (dialog != nullptr && !joinClicked_) {
                    dialog->findChild<QPushButton*>(QStringLiteral("CmdPaste"))->click();
                    const QString pasted =
                        dialog->findChild<QLineEdit*>(QStringLiteral("TxtInvitation"))->text();
                    // The host's copy reaches this program's clipboard through the X server.
                    if (pasted.isEmpty()) {
                        return;
                    }
                    Say(QStringLiteral("pasted ") + pasted);
                    dialog->findChild<QPushButton*>(QStringLiteral("CmdJoin"))->click();
                    SaveDialog(*dialog, QStringLiteral("steps.png"));
                    joinClicked_ = true;
                } else if (dialog != nullptr) {
                    FailedIn(*dialog, "CmdJoin");
                } else if (joinClicked_) {
                    Say(QStringLiteral("joined"));
                    stage_ = Stage::Linked;
                }
                return;
            }
            case Stage::Failed:
                return;
            case Stage::Linked:
                if (InPlay()) {
                    Say(QStringLiteral("match started"));
                    SayCpu();
                    stage_ = Stage::Playing;
                }
                return;
            case Stage::Playing:
                if (!InPlay()) {
                    Say(QStringLiteral("play ended"));
                    since_.start();
                    stage_ = Stage::Settling;
                } else if (++polls_ % PollsPerKey == 0 && !Holding()) {
                    PressKey(board_, PlayerKeys[(polls_ / PollsPerKey) % std::size(PlayerKeys)]);
                } else if (role_ == QLatin1String("local") && polls_ % PollsPerKey != 0) {
                    PressKey(board_,
                             UpperPlayerKeys[(polls_ / PollsPerKey) % std::size(UpperPlayerKeys)]);
                }
                return;
            case Stage::PastingInvitation:
                if (QDialog* dialog = ShownDialog("JoinInternetGame")) {
                    dialog->findChild<QLineEdit*>(QStringLiteral("TxtInvitation"))
                        ->setText(QStringLiteral("no invitation at all"));
                    dialog->findChild<QPushButton*>(QStringLiteral("CmdJoin"))->click();
                    stage_ = Stage::ReadingInvitation;
                }
                return;
            case Stage::ReadingInvitation:
                if (QDialog* dialog = ShownDialog("JoinInternetGame")) {
                    const QString status =
                        dialog->findChild<QLabel*>(QStringLiteral("TxtStatus"))->text();
                    if (!status.isEmpty()) {
                        Say(QStringLiteral("internet libraries: ") + MappedInternetLibraries());
                        Say(QStringLiteral("invitation status: ") + status);
                        timer_.stop();
                        dialog->reject();
                        board_->close();
                    }
                }
                return;
            case Stage::Settling:
                if (since_.elapsed() >= SettleMilliseconds) {
                    SaveBoard(role_ + QStringLiteral("-result.png"));
                    Say(QStringLiteral("match over"));
                    SayCpu();
                    stage_ = Stage::Linked;
                    // The next match once the guest has surely saved this one's result.
                    if ((role_.endsWith(QLatin1String("host")) ||
                         role_ == QLatin1String("local")) &&
                        ++played_ < matches_) {
                        QTimer::singleShot(SettleMilliseconds, start_, &QPushButton::click);
                    }
                }
                return;
        }
    }

    QString role_;
    QString folder_;
    const char* hostDialog_ = "HostGame";
    int boxReading_ = Env("ZORUKA_HOOK_BOX_MS").toInt();
    QElapsedTimer boxShown_;
    QMessageBox* readBox_ = nullptr;
    QString address_ = qEnvironmentVariableIsEmpty("ZORUKA_HOOK_ADDRESS")
                           ? QStringLiteral("127.0.0.1")
                           : Env("ZORUKA_HOOK_ADDRESS");
    int matches_ = std::max(1, Env("ZORUKA_HOOK_MATCHES").toInt());
    int played_ = 0;
    QString status_;
    bool pausedSaved_ = false;
    bool resumingSaved_ = false;
    QString code_;
    QTimer timer_;
    QElapsedTimer since_;
    Stage stage_ = Stage::WaitForBoard;
    QMainWindow* board_ = nullptr;
    QPushButton* start_ = nullptr;
    int polls_ = 0;
    bool joinAsked_ = false;
    bool joinClicked_ = false;
};

void StartPlaying() {
    SinceStart().start();
    auto* player = new Player;
    player->setParent(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartPlaying)
