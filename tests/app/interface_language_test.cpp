#include "app/interface_language.h"

#include <gtest/gtest.h>

namespace zoruka {
namespace {

constexpr InterfaceLanguage Ja = InterfaceLanguage::Japanese;
constexpr InterfaceLanguage En = InterfaceLanguage::English;

struct LocaleCase {
    LocaleVariables Locale;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    InterfaceLanguage Expected;
};

TEST(InterfaceLanguage, FollowsTheLocaleAsGettextDoes) {
    const LocaleCase cases[] = {
        // No locale at all, and the C locale in each of its spellings: Japanese.
        {{"", "", "", ""}, Ja},
        {{"", "", "", "C"}, Ja},
        {{"", "", "", "C.UTF-8"}, Ja},
        {{"", "", "", "C.utf8"}, Ja},
        {{"", "", "", "POSIX"}, Ja},
        // A Japanese locale, any codeset or modifier.
        {{"", "", "", "ja_JP.UTF-8"}, Ja},
        {{"", "", "", "ja_JP.eucJP"}, Ja},
        {{"", "", "", "ja"}, Ja},
        // Any other locale: English.
        {{"", "", "", "en_US.UTF-8"}, En},
        {{"", "", "", "en_GB"}, En},
        {{"", "", "", "de_DE.UTF-8"}, En},
        {{"", "", "", "jam_JM"}, En},
        // LC_ALL before LC_MESSAGES before LANG.
        {{"", "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8"}, En},
        {{"", "ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, Ja},
        {{"", "", "en_US.UTF-8", "ja_JP.UTF-8"}, En},
        {{"", "", "ja_JP.UTF-8", "en_US.UTF-8"}, Ja},
        {{"", "C", "en_US.UTF-8", "en_US.UTF-8"}, Ja},
        {{"", "", "C.UTF-8", "en_US.UTF-8"}, Ja},
        // LANGUAGE is read in order, skipping languages the game has no words for...
        {{"en", "", "", "ja_JP.UTF-8"}, En},
        {{"ja", "", "", "en_US.UTF-8"}, Ja},
        {{"fr:de:ja_JP:en", "", "", "en_US.UTF-8"}, Ja},
        {{"fr::en_GB:ja", "", "", "ja_JP.UTF-8"}, En},
        // ... falling back on the locale when none is known...
        {{"fr:de", "", "", "ja_JP.UTF-8"}, Ja},
        {{"fr:de", "", "", "fr_FR.UTF-8"}, En},
        // ... and is not read at all under the C locale.
        {{"en", "", "", "C.UTF-8"}, Ja},
        {{"en", "", "", ""}, Ja},
        {{"en", "POSIX", "", "en_US.UTF-8"}, Ja},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(ChooseInterfaceLanguage(c.Locale), c.Expected)
            << "LANGUAGE=" << c.Locale.Language << " LC_ALL=" << c.Locale.LcAll
            << " LC_MESSAGES=" << c.Locale.LcMessages << " LANG=" << c.Locale.Lang;
    }
}

}  // namespace
}  // namespace zoruka
