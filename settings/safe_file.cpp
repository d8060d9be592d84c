#include "settings/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace zoruka {
namespace {

// Temporary names already taken (by a file that could not be removed) are skipped; this many
// in a row means something else is wrong.
constexpr int TemporaryNameTries = 100;

// Opening a named pipe for reading would wait for a writer; without blocking it opens at once
// and is then turned away as no regular file.
constexpr int ReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t PermissionBits = 07777;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

SaveStepHook saveStepHook = nullptr;

void Reached(SaveStep step) {
    if (saveStepHook != nullptr) {
        saveStepHook(step);
    }
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int Get() const { return fd_; }
    [[nodiscard]] bool Valid() const { return fd_ >= 0; }
    // Closing can report a failed write-back; the caller must hear of it.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Room for the size the file has now is made first, so that a large file is held once rather
// than copied again each time the text outgrows its room.
bool ReadAll(int fd, const struct stat& info, std::string& bytes) {
    bytes.reserve(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
    std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Temporary files are named after the file they replace and the process that makes them:
// "<name>.tmp<process>.<attempt>". Gives the process for such a name, nothing for any other.
std::optional<pid_t> TemporaryMaker(const std::string& name, const std::string& targetName) {
    const std::string prefix = targetName + ".tmp";
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dot = rest.find('.');
    const auto digitsOnly = [](std::string_view part) {
        return !part.empty() && part.size() <= 9 &&
               part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dot == std::string_view::npos || !digitsOnly(rest.substr(0, dot)) ||
        !digitsOnly(rest.substr(dot + 1))) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dot))));
}

// A save cut short (the game killed, the power lost) leaves its temporary file behind; so that
// they do not pile up beside the settings file, each save removes those whose maker is gone.
// This process makes no temporary file outside a save, so one bearing its number is a dead
// namesake's.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string targetName = NameOf(target);
    std::error_code error;
    std::filesystem::directory_iterator entry(FolderOf(target), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::optional<pid_t> maker = TemporaryMaker(name, targetName);
        if (maker && (*maker == ::getpid() || (::kill(*maker, 0) != 0 && errno == ESRCH))) {
            ::unlink(entry->path().c_str());
        }
    }
}

// The file a write must replace: the path itself, or where its symbolic link leads. Nothing
// when a link leads nowhere, since creating its target is no part of a save, and nothing for
// another user's link: in a folder others may write, a link swapped in for the file would lead
// the save into whatever of the player's files it names.
std::optional<std::string> ReplacedFile(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        return errno == ENOENT ? std::optional<std::string>(path) : std::nullopt;
    }
    if (!S_ISLNK(link.st_mode)) {
        return path;
    }
    if (link.st_uid != ::geteuid()) {
        errno = ELOOP;
        return std::nullopt;
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (resolved == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

// The file as it is before a write, and whether the write may replace it (if not, why not).
struct CurrentFile {
    bool Replaceable = false;
    bool Exists = false;
    std::error_code Error;
    std::string Bytes;
    struct stat Info {};
};

// The target is where any link of the player's already led: a link found there now was put in
// its place since, and is not followed.
CurrentFile ReadCurrent(const std::string& target) {
    CurrentFile file;
    const Descriptor fd(::open(target.c_str(), ReadFlags | O_NOFOLLOW));
    if (!fd.Valid()) {
        file.Replaceable = errno == ENOENT;
        if (!file.Replaceable) {
            file.Error = LastError();
        }
        return file;
    }
    file.Exists = true;
    const bool known = ::fstat(fd.Get(), &file.Info) == 0;
    if (known && !S_ISREG(file.Info.st_mode)) {
        file.Error = std::make_error_code(S_ISDIR(file.Info.st_mode) ? std::errc::is_a_directory
                                                                     : std::errc::invalid_argument);
    } else if (known && (file.Info.st_mode & AnyWriteBit) == 0) {
        file.Error = std::make_error_code(std::errc::permission_denied);
    } else if (!known || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 ||
               !ReadAll(fd.Get(), file.Info, file.Bytes)) {
        file.Error = LastError();
    } else {
        file.Replaceable = true;
    }
    return file;
}

// Creates a fresh temporary file next to target, readable by the owner alone until it takes
// the old file's mode; a file made for the first time gets the process's usual mode.
std::optional<std::string> CreateTemporary(const std::string& target, bool replacing, int& fd) {
    const mode_t mode = replacing ? S_IRUSR | S_IWUSR : 0666;
    const std::string stem = target + ".tmp" + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        std::string name = stem + std::to_string(attempt);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            return name;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Gives the new file the old one's owner and group. Only a privileged process may hand a file
// to another owner; for anyone else the file is still saved, owned by whoever runs the game,
// and keeps its group where the player belongs to that group.
bool HandOver(int fd, const struct stat& old) {
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) {
        return true;
    }
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) {
        return true;
    }
    if (errno != EPERM) {
        return false;
    }
    return ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 || errno == EPERM;
}

// Writes bytes into the temporary file with the old file's mode and owner, to the disk.
bool FillTemporary(Descriptor& fd, const std::string& bytes, const CurrentFile& old) {
    if (!WriteAll(fd.Get(), bytes)) {
        return false;
    }
    if (old.Exists && (!HandOver(fd.Get(), old.Info) ||
                       ::fchmod(fd.Get(), old.Info.st_mode & PermissionBits) != 0)) {
        return false;
    }
    return ::fsync(fd.Get()) == 0 && fd.Close();
}

// The folder refuses a new name (read-only), or a rename over this file (sticky, the file
// another's), while the file itself may still be written.
bool FolderRefuses(int error) {
    return error == EACCES || error == EPERM;
}

// Puts the bytes over the old ones in the file itself, then cuts what is left of the old ones
// and waits for the disk. Unlike a replacement this is not atomic: a crash part way through
// may leave the file torn, so only what differs from the old bytes is written, and the room
// for a longer text is taken before the first byte changes, so that a full disk leaves the file
// as it was. Only the very file that was read, a regular file of the player's own, is
// written: never a link, nor a file swapped in for it since.
std::error_code RewriteInPlace(const std::string& target, const CurrentFile& old,
                               const std::string& bytes) {
    Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    struct stat opened {};
    if (!fd.Valid() || ::fstat(fd.Get(), &opened) != 0) {
        return LastError();
    }
    if (!S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid() ||
        opened.st_dev != old.Info.st_dev || opened.st_ino != old.Info.st_ino) {
        return std::make_error_code(std::errc::operation_not_permitted);
    }
    if (bytes.size() > old.Bytes.size()) {
        const int reserved = ::posix_fallocate(fd.Get(), 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0) {
            return {reserved, std::generic_category()};
        }
    }
    const std::size_t same = static_cast<std::size_t>(
        std::mismatch(bytes.begin(), bytes.end(), old.Bytes.begin(), old.Bytes.end()).first -
        bytes.begin());
    if (::lseek(fd.Get(), static_cast<off_t>(same), SEEK_SET) < 0 ||
        !WriteAll(fd.Get(), bytes.substr(same)) ||
        ::ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd.Get()) != 0 ||
        !fd.Close()) {
        return LastError();
    }
    return {};
}

void SyncFolder(const std::string& folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) {
        // The rename is made; should this fail, it may only be lost to a power cut, never torn.
        (void)::fsync(fd.Get());
    }
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path) {
    const Descriptor fd(::open(path.c_str(), ReadFlags));
    struct stat info {};
    std::string bytes;
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !ReadAll(fd.Get(), info, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

bool MayRewriteFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno == ENOENT &&
               ::faccessat(AT_FDCWD, FolderOf(path).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    }
    return S_ISREG(info.st_mode) && (info.st_mode & AnyWriteBit) != 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
}

std::error_code RewriteFile(const std::string& path,
                            const std::function<void(std::string&)>& edit) {
    const std::optional<std::string> target = ReplacedFile(path);
    if (!target) {
        return LastError();
    }
    CurrentFile old = ReadCurrent(*target);
    if (!old.Replaceable) {
        return old.Error;
    }
    RemoveStaleTemporaries(*target);
    std::string bytes = old.Bytes;
    edit(bytes);
    if (old.Exists && bytes == old.Bytes) {
        return {};
    }
    int rawFd = -1;
    const std::optional<std::string> temporary = CreateTemporary(*target, old.Exists, rawFd);
    if (!temporary) {
        const std::error_code refused = LastError();
        return old.Exists && FolderRefuses(refused.value()) ? RewriteInPlace(*target, old, bytes)
                                                            : refused;
    }
    Descriptor fd(rawFd);
    Reached(SaveStep::TemporaryMade);
    if (!FillTemporary(fd, bytes, old)) {
        const std::error_code failed = LastError();
        ::unlink(temporary->c_str());
        return failed;
    }
    Reached(SaveStep::TemporaryFilled);
    if (::rename(temporary->c_str(), target->c_str()) != 0) {
        const std::error_code refused = LastError();
        ::unlink(temporary->c_str());
        return FolderRefuses(refused.value()) ? RewriteInPlace(*target, old, bytes) : refused;
    }
    Reached(SaveStep::Renamed);
    SyncFolder(FolderOf(*target));
    return {};
}

PrivateFileRead ReadPrivateFile(const std::string& path, std::size_t mostBytes) {
    PrivateFileRead read;
    const Descriptor fd(::open(path.c_str(), ReadFlags | O_NOFOLLOW));
    if (!fd.Valid()) {
        read.Problem = errno == ENOENT  ? PrivateFileProblem::None
                       : errno == ELOOP ? PrivateFileProblem::NotAFile
                                        : PrivateFileProblem::Unreadable;
        return read;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        read.Problem = PrivateFileProblem::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        read.Problem = PrivateFileProblem::NotAFile;
    } else if (info.st_uid != ::geteuid()) {
        read.Problem = PrivateFileProblem::NotOwn;
    } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        read.Problem = PrivateFileProblem::OpenToOthers;
    } else if (static_cast<std::size_t>(info.st_size) > mostBytes ||
               !ReadAll(fd.Get(), info, read.Bytes) || read.Bytes.size() > mostBytes) {
        read.Bytes.clear();
        read.Problem = PrivateFileProblem::Unreadable;
    }
    return read;
}

std::error_code WritePrivateFile(const std::string& path, const std::string& bytes) {
    if (bytes.empty()) {
        return ::unlink(path.c_str()) == 0 || errno == ENOENT ? std::error_code() : LastError();
    }
    std::error_code made;
    const std::filesystem::path folder = FolderOf(path);
    if (!std::filesystem::exists(folder, made)) {
        std::filesystem::create_directories(folder, made);
        if (made) {
            return made;
        }
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, made);
    }
    int rawFd = -1;
    // Made for the owner alone (an umask can only take permissions away).
    const std::optional<std::string> temporary = CreateTemporary(path, true, rawFd);
    if (!temporary) {
        return LastError();
    }
    Descriptor fd(rawFd);
    if (!WriteAll(fd.Get(), bytes) || ::fchmod(fd.Get(), S_IRUSR | S_IWUSR) != 0 ||
        ::fsync(fd.Get()) != 0 || !fd.Close() || ::rename(temporary->c_str(), path.c_str()) != 0) {
        const std::error_code failed = LastError();
        ::unlink(temporary->c_str());
        return failed;
    }
    SyncFolder(FolderOf(path));
    return {};
}

void SetSaveStepHook(SaveStepHook hook) {
    saveStepHook = hook;
}

}  // namespace zoruka
