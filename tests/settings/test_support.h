#pragma once
// Small helpers the settings tests share: a scratch folder, raw file bytes, scripted random
// fractions.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/seams.h"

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

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// Runs body in a child process as an ordinary user (nobody, when the tests run as root) and
// gives its exit status.
int RunAsOrdinaryUser(const std::function<int()>& body);

// Hands out the given fractions in turn, over and over.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::vector<double> fractions) : fractions_(std::move(fractions)) {}
    double NextFraction() override {
        const double fraction = fractions_[next_];
        next_ = (next_ + 1) % fractions_.size();
        return fraction;
    }

  private:
    std::vector<double> fractions_;
    std::size_t next_ = 0;
};

}  // namespace zoruka::testing
