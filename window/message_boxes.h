#pragma once
// The program's plain message boxes: one text, OK, no icon, the program's name as title.

#include "engine/services.h"

namespace zoruka {

inline constexpr const char* ProgramName = "ゾルカ";

class PlainMessageBoxes final : public MessageBoxes {
  public:
    void ShowMessage(const std::string& text) override;
};

}  // namespace zoruka
