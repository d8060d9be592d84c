#pragma once
// The program's plain message boxes: one text, OK, no icon, the program's name as title.

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/services.h"

namespace zoruka {

// The program's name in the interface's language: the title of the window and of every box.
QString ProgramName();

// A box's text in the interface's language. The rules and the window name each message by its
// Japanese text, so the engine needs no toolkit; a text without a translation shows as given.
QString MessageText(const std::string& text);

// What a copy of the game started on a settings file another copy has open says.
inline constexpr const char* AlreadyOpenText = "ゾルカはもう開いています";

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

// Boxes one after another, never one inside another: a box asked for while one is open (a
// network notice the event loop delivers under a failed sound's box) opens once that one has
// closed, and a text that is open or waiting already is not asked for again.
class OneBoxAtATime final : public MessageBoxes {
  public:
    explicit OneBoxAtATime(MessageBoxes& boxes) : boxes_(boxes) {}
    void ShowMessage(const std::string& text) override;

  private:
    MessageBoxes& boxes_;
    std::optional<std::string> open_;
    std::deque<std::string> waiting_;  // each text at most once
};

}  // namespace zoruka
