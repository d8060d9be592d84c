#pragma once
// The program's plain message boxes: one text, OK, no icon, the program's name as title.

#include <QString>

#include "engine/services.h"

namespace zoruka {

// The program's name in the interface's language: the title of the window and of every box.
QString ProgramName();

// A box's text in the interface's language. The rules and the window name each message by its
// Japanese text, so the engine needs no toolkit; a text without a translation shows as given.
QString MessageText(const std::string& text);

class PlainMessageBoxes final : public MessageBoxes {
  public:
    void ShowMessage(const std::string& text) override;
};

}  // namespace zoruka
