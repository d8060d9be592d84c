/*
 * Reduces the locale variables to one of two languages. ChooseInterfaceLanguage works on its
 * argument alone, and the environment is read by a separate function, so a choice can be tried
 * with made-up values.
 */
#include "app/interface_language.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace zoruka {
namespace {

// A locale or language name such as ja, ja_JP.UTF-8 or en@shaw names its language first.
std::string_view LanguageOf(std::string_view name) {
    return name.substr(0, name.find_first_of("_.@"));
}

bool IsCLocale(std::string_view name) {
    // C.UTF-8 is cut to C before it is compared, while POSIX must match whole.
    return name.empty() || name == "POSIX" || LanguageOf(name) == "C";
}

std::optional<InterfaceLanguage> CatalogueFor(std::string_view name) {
    const std::string_view language = LanguageOf(name);
    if (language == "ja") {
        return InterfaceLanguage::Japanese;
    }
    if (language == "en") {
        return InterfaceLanguage::English;
    }
    return std::nullopt;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read at start-up
    return value != nullptr ? value : "";
}

}  // namespace

InterfaceLanguage ChooseInterfaceLanguage(const LocaleVariables& locale) {
    std::string_view messages = locale.LcAll;
    if (messages.empty()) {
        messages = locale.LcMessages;
    }
    if (messages.empty()) {
        messages = locale.Lang;
    }
    if (IsCLocale(messages)) {
        return InterfaceLanguage::Japanese;
    }
    std::string_view preferences = locale.Language;
    while (!preferences.empty()) {
        const std::size_t colon = preferences.find(':');
        // With "de:en:ja", de gives nothing, the rest becomes "en:ja", and en returns English. An
        // empty entry matches nothing and is passed over.
        if (const auto language = CatalogueFor(preferences.substr(0, colon))) {
            return *language;
        }
        preferences = colon == std::string_view::npos ? "" : preferences.substr(colon + 1);
    }
    return LanguageOf(messages) == "ja" ? InterfaceLanguage::Japanese : InterfaceLanguage::English;
}

LocaleVariables LocaleVariablesOfEnvironment() {
    // The order must follow the fields of LocaleVariables: all four are strings, so the compiler
    // would accept a swap.
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

}  // namespace zoruka
