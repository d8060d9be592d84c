#pragma once
// Whole-file reads and replacements that never leave a torn or empty file behind.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "engine/game_settings.h"

namespace zoruka {

// The file's bytes; nothing when it is missing, unreadable or not a regular file.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Hands the file's bytes as they are on disk now (empty when there is no file yet) to edit and
// puts what edit leaves in their place. The new bytes go to a temporary file in the same
// folder, reach the disk, and then take the old file's name in one rename, so that a crash at
// any moment leaves the old content or the new one, whole. The old file's mode (and, where
// the process may set them, its owner and group) carry over; a symbolic link of the player's
// own is followed and stays a link, one of another user's is never followed.
//
// When the folder takes no new file (it is read-only) but the file, a regular file of the
// player's own, may be written, the new bytes are written over the old ones in the file itself,
// cut to their length and flushed to the disk. That keeps the save, though not its atomicity:
// a crash in the middle of it may leave the file torn, though only in the bytes that change.
// A longer text first takes its room on the disk, so a full disk leaves the file untouched.
//
// Nothing changes on disk, and no temporary file stays behind, when the write cannot be made:
// a missing or unwritable folder, a file that cannot be read (its other lines would be lost),
// or a read-only file. A file counts as read-only when the process may not write it or when it
// has no write permission bit at all: a rename would replace even such a file, but a program
// writing in place could not, and the player marked it so to keep it as it is.
//
// Gives no error when the file holds the new bytes (or needed no change), otherwise the reason
// the write was not made.
[[nodiscard]] std::error_code RewriteFile(const std::string& path,
                                          const std::function<void(std::string&)>& edit);

// Whether a RewriteFile of path may succeed, as far as permissions tell: the file (or where its
// link leads) is a regular file this process may read and write and that has a write bit, or
// it is missing and its folder takes a new file.
bool MayRewriteFile(const std::string& path);

// A file that must stay the player's alone, such as a password: its bytes, or why it was not
// read. A missing file reads as empty, without a problem. Only a regular file of the player's
// own, at the name itself (no link is followed) and with no permission for anyone else, is
// read, and at most mostBytes of it; anything else is refused and its bytes are never looked at.
struct PrivateFileRead {
    std::string Bytes;
    PrivateFileProblem Problem = PrivateFileProblem::None;
};
PrivateFileRead ReadPrivateFile(const std::string& path, std::size_t mostBytes);

// Puts bytes in the private file at path, readable and writable by the player alone from the
// moment the new file exists, whatever the process's umask, and in one rename, so that a crash
// leaves the old bytes or the new ones. Whatever stood at the name, a wider file or a link
// included, is replaced. Empty bytes remove the file. Its folder is made, for the player alone,
// when it is missing. Gives the reason when the bytes could not be put there.
[[nodiscard]] std::error_code WritePrivateFile(const std::string& path, const std::string& bytes);

// The moments of a replacement after which the disk has changed, in order: the temporary file
// is made, it is filled and on the disk, it has taken the old file's name.
enum class SaveStep : std::uint8_t { TemporaryMade, TemporaryFilled, Renamed };

// Called at each of those moments, so that a test can stop a save there as a crash would. The
// game sets none; nullptr removes it.
using SaveStepHook = void (*)(SaveStep step);
void SetSaveStepHook(SaveStepHook hook);

}  // namespace zoruka
