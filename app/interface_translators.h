#pragma once
// The catalogues that give the interface its words in the chosen language: the game's own
// (Japanese is the source, so only English needs one) and Qt's for its own texts, such as the
// context menus of text boxes.

#include <QTranslator>

#include "app/interface_language.h"

namespace zoruka {

class InterfaceTranslators {
  public:
    // Installs the catalogues into the running application; they stay until destruction.
    explicit InterfaceTranslators(InterfaceLanguage language);
    ~InterfaceTranslators();
    InterfaceTranslators(const InterfaceTranslators&) = delete;
    InterfaceTranslators& operator=(const InterfaceTranslators&) = delete;

    // False when a catalogue the language needs could not be loaded.
    bool Loaded() const { return loaded_; }

  private:
    QTranslator game_;
    QTranslator qt_;
    bool loaded_ = true;
};

}  // namespace zoruka
