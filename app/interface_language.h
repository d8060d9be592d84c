#pragma once
// Which language the game speaks, from the locale variables as gettext reads them. Japanese
// is the game's own language, shown under a Japanese locale and under the C locale; every
// other locale gets English.

#include <string>

namespace zoruka {

enum class InterfaceLanguage { Japanese, English };

// The values of the locale variables; an unset variable is an empty text.
struct LocaleVariables {
    std::string Language;    // LANGUAGE: a colon list of languages, in order of preference
    std::string LcAll;       // LC_ALL
    std::string LcMessages;  // LC_MESSAGES
    std::string Lang;        // LANG
};

// The first set of LC_ALL, LC_MESSAGES and LANG names the messages locale. When that is C,
// POSIX, C.<codeset> or nothing at all, the answer is Japanese and LANGUAGE is not read;
// otherwise the first entry of LANGUAGE that is Japanese or English decides, and failing that
// the locale: Japanese for ja..., English for the rest.
InterfaceLanguage ChooseInterfaceLanguage(const LocaleVariables& locale);

// The variables of this process's environment.
LocaleVariables LocaleVariablesOfEnvironment();

}  // namespace zoruka
