#pragma once
// The internet services as the program reaches them: the internet module
// (net/internet_services.h) is loaded the first time a player opens internet play, on the
// thread that asks, and stays loaded for the rest of the run. Until then the program has loaded
// none of the libraries the module links.

#include <memory>
#include <string>

#include "net/internet_services.h"

namespace zoruka {

class InternetModule {
  public:
    // The module's path; nothing is loaded yet.
    explicit InternetModule(std::string modulePath);
    ~InternetModule();
    InternetModule(const InternetModule&) = delete;
    InternetModule& operator=(const InternetModule&) = delete;

    // The services, the module loaded on the first call. Nothing when the module cannot be
    // loaded (its file is missing or damaged, or a library it needs is): Problem says why, for
    // the player to be told; the next call tries again.
    InternetServices* Services();
    // What the system said when the module last failed to load; empty once it has loaded.
    const std::string& Problem() const { return problem_; }

  private:
    std::string modulePath_;
    std::unique_ptr<InternetServices> services_;
    std::string problem_;
};

}  // namespace zoruka
