#pragma once
// One copy of the game on each settings file. Two copies on one file would each save the
// tallies and records they hold, and the results won in one of them would be lost; so the
// first copy on a file owns it for its whole run, and a later copy on the same file asks that
// one to bring its window forward and ends. A copy on another settings file runs as usual.

#include <QLocalServer>
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace zoruka {

class SettingsFileOwner {
  public:
    // Claims the file for this copy, or, when a running copy holds it, asks that copy to come
    // forward. The lock and the socket are named after the file's canonical path, in the
    // player's runtime folder, so that every way of naming one file leads to the same owner.
    // Only a folder of the player's own that nobody else may enter serves: where another user
    // could make the lock or the socket first, that user could keep the game from starting
    // or answer in its place. Without such a folder this copy plays without the check.
    explicit SettingsFileOwner(const std::string& settingsFile);
    ~SettingsFileOwner();
    SettingsFileOwner(const SettingsFileOwner&) = delete;
    SettingsFileOwner& operator=(const SettingsFileOwner&) = delete;

    // Whether this copy owns the file and plays on it.
    [[nodiscard]] bool Owns() const { return owns_; }

    // Called in the owning copy each time a later copy on its file starts.
    void OnAnotherCopyStarted(std::function<void()> bringForward);

  private:
    void AskOwnerForward() const;

    QString socketPath_;
    // The lock file, held with the kernel's lock for the whole run: the kernel lets it go when
    // this copy ends, however it ends, so that no lock is ever stale and nothing is written.
    int lock_ = -1;
    QLocalServer server_;
    bool owns_ = false;
    std::function<void()> bringForward_;
};

}  // namespace zoruka
