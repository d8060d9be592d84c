#pragma once
// The program's plain message boxes: one text, OK, no icon, the program's name as title.

#include <functional>
#include <utility>

#include "engine/services.h"

namespace zoruka {

inline constexpr const char* kProgramName = "ゾルカ";

class PlainMessageBoxes final : public MessageBoxes {
  public:
    void ShowMessage(const std::string& text) override;
};

// The boxes the rules open from inside a tick or a play (a failed sound): the board is
// painted up to date first, so that no box stands over a board the match has moved on from,
// such as the countdown's first lamp still unlit.
class BoxesOverTheBoard final : public MessageBoxes {
  public:
    BoxesOverTheBoard(MessageBoxes& boxes, std::function<void()> paintBoard)
        : boxes_(boxes), paintBoard_(std::move(paintBoard)) {}
    void ShowMessage(const std::string& text) override;

  private:
    MessageBoxes& boxes_;
    std::function<void()> paintBoard_;
};

}  // namespace zoruka
