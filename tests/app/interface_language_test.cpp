#include "app/interface_language.h"

#include <gtest/gtest.h>

namespace zoruka {
namespace {

constexpr InterfaceLanguage ja = InterfaceLanguage::Japanese;
constexpr InterfaceLanguage en = InterfaceLanguage::English;

struct LocaleCase {
    LocaleVariables Locale;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    InterfaceLanguage Expected;
};

TEST(InterfaceLanguage, FollowsTheLocaleAsGettextDoes) {
    const LocaleCase cases[] = {
        // No locale at all, and the C locale in each of its spellings: Japanese.
        {{"", "", "", ""}, ja},
        {{"", "", "", "C"}, ja},
        {{"", "", "", "C.UTF-8"}, ja},
        {{"", "", "", "C.utf8"}, ja},
        {{"", "", "", "POSIX"}, ja},
        // A Japanese locale, any codeset or modifier.
        {{"", "", "", "ja_JP.UTF-8"}, ja},
        {{"", "", "", "ja_JP.eucJP"}, ja},
        {{"", "", "", "ja"}, ja},
        // Any other locale: English.
        {{"", "", "", "en_US.UTF-8"}, en},
        {{"", "", "", "en_GB"}, en},
        {{"", "", "", "de_DE.UTF-8"}, en},
        {{"", "", "", "jam_JM"}, en},
        // LC_ALL before LC_MESSAGES before LANG.
        {{"", "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8"}, en},
        {{"", "ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, ja},
        {{"", "", "en_US.UTF-8", "ja_JP.UTF-8"}, en},
        {{"", "", "ja_JP.UTF-8", "en_US.UTF-8"}, ja},
        {{"", "C", "en_US.UTF-8", "en_US.UTF-8"}, ja},
        {{"", "", "C.UTF-8", "en_US.UTF-8"}, ja},
        // LANGUAGE is read in order, skipping languages the game has no words for...
        {{"en", "", "", "ja_JP.UTF-8"}, en},
        {{"ja", "", "", "en_US.UTF-8"}, ja},
        {{"fr:de:ja_JP:en", "", "", "en_US.UTF-8"}, ja},
        {{"fr::en_GB:ja", "", "", "ja_JP.UTF-8"}, en},
        // ... falling back on the locale when none is known...
        {{"fr:de", "", "", "ja_JP.UTF-8"}, ja},
        {{"fr:de", "", "", "fr_FR.UTF-8"}, en},
        // ... and is not read at all under the C locale.
        {{"en", "", "", "C.UTF-8"}, ja},
        {{"en", "", "", ""}, ja},
        {{"en", "POSIX", "", "en_US.UTF-8"}, ja},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(ChooseInterfaceLanguage(c.Locale), c.Expected)
            << "LANGUAGE=" << c.Locale.Language << " LC_ALL=" << c.Locale.LcAll
            << " LC_MESSAGES=" << c.Locale.LcMessages << " LANG=" << c.Locale.Lang;
    }
}

}  // namespace
}  // namespace zoruka
