#pragma once
// The game's help viewer: a window of its own beside the game, not owned by it, showing the
// one help document.

#include <memory>
#include <string>

#include "engine/services.h"

namespace zoruka {

class HelpWindow;

class HelpWindowViewer final : public HelpViewer {
  public:
    HelpWindowViewer();
    ~HelpWindowViewer() override;
    HelpWindowViewer(const HelpWindowViewer&) = delete;
    HelpWindowViewer& operator=(const HelpWindowViewer&) = delete;

    // Opens the window on the contents, or brings it to the front when it shows the file
    // already. False when the file is missing or cannot be read.
    bool ShowTopicFinder(const std::string& helpPath) override;
    // Closes the window. Succeeds also when none is open: the file is no longer in use.
    bool Release(const std::string& helpPath) override;

  private:
    std::unique_ptr<HelpWindow> window_;
    std::string path_;
};

}  // namespace zoruka
