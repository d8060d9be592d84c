#pragma once
// A scratch folder that removes itself, the raw bytes of a file, and a way to run a step as an
// ordinary user.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zoruka::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder(TempFolder&&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;
    ~TempFolder();

    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Names in the folder, sorted: shows a temporary file left behind.
    [[nodiscard]] std::vector<std::string> Names() const;

  private:
    std::string path_;
};

std::optional<std::string> FileBytes(const std::string& path);
void PutBytes(const std::string& path, const std::string& bytes);

inline constexpr uid_t Nobody = 65534;
inline constexpr gid_t NoGroup = 65534;

// Another ordinary user, who owns files the player may meet in shared folders.
inline constexpr uid_t AnotherUser = 65533;

// Gives the file or folder to the user RunAsOrdinaryUser runs as (when the tests run as root;
// otherwise it is the process's own already). A link itself is given, not where it leads.
void GiveToOrdinaryUser(const std::string& path);

// Runs body in a child process as an ordinary user (nobody, when the tests run as root) and
// gives its exit status.
int RunAsOrdinaryUser(const std::function<int()>& body);

}  // namespace zoruka::testing
