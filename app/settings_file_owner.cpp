#include "app/settings_file_owner.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace zoruka {

namespace {

// How long a later copy tries to reach the owner.
constexpr int ReachOwnerMs = 5000;
constexpr int ConnectTryMs = 250;
constexpr int RetryPauseMs = 50;

// The file's canonical path; for a file not made yet, its folder's canonical path and its
// name.
QString CanonicalPath(const std::string& settingsFile) {
    const QFileInfo file(QString::fromStdString(settingsFile));
    const QString canonical = file.canonicalFilePath();
    if (!canonical.isEmpty()) {
        return canonical;
    }
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? file.absolutePath() : folder) + QLatin1Char('/') + file.fileName();
}

// The player's runtime folder, when it is one nobody else can write to or enter: a folder
// (not a link to one) of this user's whose mode gives the group and others nothing.
std::optional<QString> PrivateRuntimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return std::nullopt;
    }
    return folder;
}

// The name of the lock and the socket of one settings file in that folder: a socket's path is
// short, so the file's path is named by its digest.
QString StemFor(const QString& folder, const std::string& settingsFile) {
    const QByteArray digest =
        QCryptographicHash::hash(CanonicalPath(settingsFile).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return folder + QStringLiteral("/zoruka-") + QString::fromLatin1(digest);
}

}  // namespace

SettingsFileOwner::SettingsFileOwner(const std::string& settingsFile) {
    const std::optional<QString> folder = PrivateRuntimeFolder();
    if (!folder) {
        std::fprintf(stderr,
                     "zoruka: no runtime folder of this user's own: another copy of the game on "
                     "%s is not looked for\n",
                     settingsFile.c_str());
        owns_ = true;
        return;
    }
    const QString stem = StemFor(*folder, settingsFile);
    socketPath_ = stem + QStringLiteral(".socket");
    const QByteArray lockPath = QFile::encodeName(stem + QStringLiteral(".lock"));
    lock_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0) {
        // When not even the lock file can be made, this copy plays, as it would without the
        // check.
        owns_ = true;
        return;
    }
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        // Held by the copy that owns the file; any other failure leaves this copy to play, as
        // it would without the check.
        owns_ = errno != EWOULDBLOCK;
        if (!owns_) {
            AskOwnerForward();
        }
        return;
    }
    owns_ = true;
    // A socket left by a copy that was killed is in the way of the new one.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketPath_);
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* asking = server_.nextPendingConnection()) {
            asking->disconnectFromServer();
            asking->deleteLater();
            if (bringForward_) {
                bringForward_();
            }
        }
    });
}

// The socket goes while the lock is held, so that it is never a later owner's socket that is
// removed. The lock file stays: removing it could let a copy that opened it a moment before lock
// a file no later copy sees.
SettingsFileOwner::~SettingsFileOwner() {
    server_.close();
    if (lock_ >= 0) {
        ::close(lock_);
    }
}

void SettingsFileOwner::OnAnotherCopyStarted(std::function<void()> bringForward) {
    bringForward_ = std::move(bringForward);
}

// The owner may have taken the lock a moment ago and not be listening yet; one that cannot be
// reached at all (stopped in a debugger, say) still owns the file.
void SettingsFileOwner::AskOwnerForward() const {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ReachOwnerMs) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(ConnectTryMs)) {
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(RetryPauseMs);
    }
}

}  // namespace zoruka
