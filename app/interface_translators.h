#pragma once
// The catalogues that give the interface its words in the chosen language: the game's own
// (Japanese is the source, so only English needs one) and Qt's for its own texts, such as the
// context menus of text boxes.

#include <QLocale>
#include <QTranslator>

#include "app/interface_language.h"

namespace zoruka {

// When Qt's catalogue comes in: at once, or only when InstallQtTexts is called. Qt's own texts
// show only in boxes and menus opened later, so the program's first frame need not wait for it.
enum class QtTexts : bool { Now, Later };

class InterfaceTranslators {
  public:
    // Installs the catalogues into the running application; they stay until destruction.
    explicit InterfaceTranslators(InterfaceLanguage language, QtTexts qtTexts = QtTexts::Now);
    ~InterfaceTranslators();
    InterfaceTranslators(const InterfaceTranslators&) = delete;
    InterfaceTranslators& operator=(const InterfaceTranslators&) = delete;

    // False when a catalogue the language needs could not be loaded.
    bool Loaded() const { return loaded_; }

    // Installs Qt's catalogue of the language, once.
    void InstallQtTexts();

  private:
    QTranslator game_;
    QTranslator qt_;
    QLocale locale_;
    bool loaded_ = true;
    bool qtTextsInstalled_ = false;
};

}  // namespace zoruka
