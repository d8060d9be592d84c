/*
 * Pins down how an INI text is read and edited, using tables of small texts with the exact result
 * each must give. The read table looks up one key both as a string and as an integer, so both
 * lookups answer to the same rules for sections, keys, quotes and blanks. The write table compares
 * the whole text after one edit, which shows that bytes outside the edited place stay put. A
 * randomized run then holds the batch writer to a series of single writes, so that the two ways of
 * saving cannot drift apart.
 */
#include "settings/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

using namespace std::string_literals;

namespace zoruka {
namespace {

// No case stores 77 or the word below as a value, so either one in a result can only have come
// from the fallback. Keep it that way when adding cases.
constexpr std::int32_t IntFallback = 77;
constexpr std::string_view TextFallback = "fallback";

// One lookup in one text, with the answers of both ReadString and ReadInt.
struct ReadCase {
    const char* Name;
    std::string Text;
    std::string Section;
    std::string Key;
    // Nothing when the key counts as absent, so that the text read gives the fallback.
    std::optional<std::string> ExpectedText;
    // The fallback is due when the key is absent and also when its value is empty or blank,
    // although ReadString then returns the value itself. A value with other text but no leading
    // number gives 0: "K=" reads as 77, "K=abc" as 0.
    std::int32_t ExpectedInt;
};

TEST(ProfileText, ReadsAsTheProfileFunctionsDo) {
    // Longer than the 199 characters a read returns. The quoted case shows the order of the steps:
    // cutting before the quotes are removed would leave the opening quote and 198 letters instead
    // of 199 letters.
    const std::string longValue(250, 'x');
    // Texts with a NUL inside need the s suffix, since a plain literal would become a std::string
    // that ends at the NUL. A \x escape also swallows every hex digit after it, so a mark followed
    // by a digit or a letter from A to F has to be split into two literals.
    const ReadCase cases[] = {
        {"names are trimmed and match in any case", "[ setup ]\n  sound =1\n", "Setup", "Sound",
         "1", 1},
        {"tabs around names", "[\tSetup\t]\n\tSound\t=\t2\n", "SETUP", "sound", "2", 2},
        {"text after the header's bracket is ignored", "[Setup] note\nSound=2\n", "Setup", "Sound",
         "2", 2},
        {"a section name runs to the last bracket", "[Se]tup]\nSound=3\n", "Se]tup", "Sound", "3",
         3},
        {"a part of the name is no section", "[Se]tup]\nSound=3\n", "Se", "Sound", {}, IntFallback},
        {"a bracket line without a close stays in the section before",
         "[Setup]\n[Broken\nSound=4\n", "Setup", "Sound", "4", 4},
        {"a blank line does not end a section", "[Setup]\n\n\nSound=4\n", "Setup", "Sound", "4", 4},
        {"inner blanks and tabs of a value are kept", "[S]\nK = a \t b \t\n", "S", "K", "a \t b",
         0},
        {"a line without an equals sign is no entry", "[S]\nK\n", "S", "K", {}, IntFallback},
        {"the key ends at the first equals sign", "[S]\nK=a=b\n", "S", "K", "a=b", 0},
        {"a comment line is never an entry", "[S]\n;K=1\nK=2\n", "S", "K", "2", 2},
        {"only a comment", "[S]\n;K=1\n", "S", "K", {}, IntFallback},
        {"a hash has no meaning", "[S]\n#K=1\n", "S", "#K", "1", 1},
        {"a hash is part of the key", "[S]\n#K=1\n", "S", "K", {}, IntFallback},
        {"there are no inline comments", "[S]\nSkill=1 ; note\n", "S", "Skill", "1 ; note", 1},
        {"double quotes are removed", "[S]\nK=\"1,2\"\n", "S", "K", "1,2", 1},
        {"single quotes are removed", "[S]\nK='1,2'\n", "S", "K", "1,2", 1},
        {"mismatched quotes stay", "[S]\nK=\"1,2'\n", "S", "K", "\"1,2'", 0},
        {"a lone quote stays", "[S]\nK=\"\n", "S", "K", "\"", 0},
        {"quoted blanks around a number", "[S]\nK=\" 5 \"\n", "S", "K", " 5 ", 5},
        {"quotes around nothing", "[S]\nK=\"\"\n", "S", "K", "", IntFallback},
        {"the first of two keys counts", "[S]\nK=1\nk=2\n", "S", "K", "1", 1},
        {"the first of two sections counts", "[S]\nA=1\n[s]\nA=2\nB=3\n", "S", "A", "1", 1},
        {"the second of two sections is not seen",
         "[S]\nA=1\n[s]\nA=2\nB=3\n",
         "S",
         "B",
         {},
         IntFallback},
        {"CR LF line ends", "[S]\r\nA=1\r\nK=2\r\n", "S", "K", "2", 2},
        {"CR line ends", "[S]\rA=1\rK=2\r", "S", "K", "2", 2},
        {"a last line without a line end", "[S]\nK=2", "S", "K", "2", 2},
        {"an empty value", "[S]\nK=\n", "S", "K", "", IntFallback},
        {"a blank value", "[S]\nK=  \t \n", "S", "K", "", IntFallback},
        {"an end-of-file mark after a value is a blank", "[Setup]\nSound=1\x1A\n", "Setup", "Sound",
         "1", 1},
        {"an end-of-file mark alone is a blank value", "[Setup]\nSound=\x1A\n", "Setup", "Sound",
         "", IntFallback},
        {"end-of-file marks among blanks on both sides", "[S]\nK=\x1A \t-3\t\x1A \x1A\n", "S", "K",
         "-3", -3},
        {"an end-of-file mark inside a value is kept", "[S]\nK=1\x1Ax\n", "S", "K", "1\x1Ax", 1},
        {"end-of-file marks around names are blanks", "\x1A[\x1ASetup\x1A]\n\x1ASound\x1A=2\n",
         "Setup", "Sound", "2", 2},
        {"an end-of-file mark inside a name is kept",
         "[S]\nK\x1AL=2\n",
         "S",
         "KL",
         {},
         IntFallback},
        {"an end-of-file mark between quotes is kept", "[S]\nK=\"\x1A\"\n", "S", "K", "\x1A",
         IntFallback},
        {"decimal only", "[S]\nK=0x10\n", "S", "K", "0x10", 0},
        {"a number with a tail", "[S]\nK=-12abc\n", "S", "K", "-12abc", -12},
        {"a plus sign", "[S]\nK=+5\n", "S", "K", "+5", 5},
        {"a word", "[S]\nK=abc\n", "S", "K", "abc", 0},
        {"a sign without digits", "[S]\nK=- 5\n", "S", "K", "- 5", 0},
        {"an integer stops at a point", "[S]\nK=1.9\n", "S", "K", "1.9", 1},
        {"an integer beyond the range holds at its top", "[S]\nK=99999999999\n", "S", "K",
         "99999999999", std::numeric_limits<std::int32_t>::max()},
        {"an integer beyond the range holds at its bottom", "[S]\nK=-99999999999\n", "S", "K",
         "-99999999999", std::numeric_limits<std::int32_t>::min()},
        {"a NUL ends the value", "[S]\nK=12\0 34\nL=5\n"s, "S", "K", "12", 12},
        {"a NUL does not end the line", "[S]\nK=12\0 34\nL=5\n"s, "S", "L", "5", 5},
        {"bytes outside ASCII are kept", "[S]\nK=\xE3\x82\xBE\n", "S", "K", "\xE3\x82\xBE", 0},
        {"a section named outside ASCII", "[\xE3\x82\xBE]\nK=1\n", "\xE3\x82\xBE", "K", "1", 1},
        {"a byte order mark before the first header", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "S", "K", "1",
         1},
        {"at most 199 characters are seen", "[S]\nK=" + longValue + "\n", "S", "K",
         longValue.substr(0, 199), 0},
        {"quotes go before the cut", "[S]\nK=\"" + longValue + "\"\n", "S", "K",
         longValue.substr(0, 199), 0},
        {"entries above the first header belong to no section",
         "K=1\n[S]\n",
         "S",
         "K",
         {},
         IntFallback},
        {"a missing section", "[T]\nK=1\n", "S", "K", {}, IntFallback},
        {"an empty text", "", "S", "K", {}, IntFallback},
    };
    for (const ReadCase& c : cases) {
        const ProfileText text(c.Text);
        // An absent key is expected as the fallback text, while an empty value is expected as an
        // empty string, so the two stay distinguishable here.
        EXPECT_EQ(text.ReadString(c.Section, c.Key, TextFallback),
                  c.ExpectedText.value_or(std::string(TextFallback)))
            << c.Name;
        // ReadInt keeps other rules than ReadNumber: it stops at a point, so "1.9" gives 1 instead
        // of rounding to 2, and a blank after the sign ends the number, so "- 5" gives 0 where
        // ReadNumber gives -5.
        EXPECT_EQ(text.ReadInt(c.Section, c.Key, IntFallback), c.ExpectedInt) << c.Name;
    }
}

// One edit of one text. Before and After are complete files, so a lost blank or a changed line end
// elsewhere fails the case too.
struct WriteCase {
    const char* Name;
    std::string Before;
    std::string Section;
    std::string Key;
    // Replaces everything the old value held, including what looks like a comment: in "  K = 1 ; c
    // " the value is "1 ; c", and writing -1 leaves "  K = -1 " with the blanks around it
    // untouched.
    std::string Value;
    std::string After;
};

TEST(ProfileText, WritesAsTheProfileFunctionsDo) {
    // New lines take the style of the first line end in the text, CR LF if there is none, with one
    // exception. In "[Setup]\rSound=0\n\n[Notes]\n" that style is CR, but "Beep=-1\r" in front of
    // the blank line's LF would read as a single CR LF and swallow the blank line. The new line
    // therefore ends in LF, like the line before it.
    const WriteCase cases[] = {
        {"the file's spelling of the key is kept", "[Setup]\r\nsound=1\r\n", "Setup", "Sound", "-1",
         "[Setup]\r\nsound=-1\r\n"},
        {"only the value changes", "[S]\n  K = 1 ; c \nL=2\n", "S", "K", "-1",
         "[S]\n  K = -1 \nL=2\n"},
        {"a quoted value is replaced whole", "[S]\nK=\"1,2\"\n", "S", "K", "3", "[S]\nK=3\n"},
        {"an empty value", "[S]\nK=\nL=1\n", "S", "K", "5", "[S]\nK=5\nL=1\n"},
        {"what follows a NUL stays", "[S]\nK=1\0x\n"s, "S", "K", "5", "[S]\nK=5\0x\n"s},
        {"the first of two keys is written", "[S]\nK=1\nK=2\n", "S", "K", "9", "[S]\nK=9\nK=2\n"},
        {"the first of two sections is written", "[S]\nA=1\n[S]\nB=2\n", "S", "B", "9",
         "[S]\nA=1\nB=9\n[S]\nB=2\n"},
        {"a value longer than what a read sees is replaced whole",
         "[S]\nK=" + std::string(300, '7') + "\n", "S", "K", "1", "[S]\nK=1\n"},
        {"a new key goes after the last entry, before blank lines", "[A]\nX=1\n\n  \t\n[B]\nY=2\n",
         "A", "Z", "3", "[A]\nX=1\nZ=3\n\n  \t\n[B]\nY=2\n"},
        {"a new key goes after a closing comment", "[A]\nX=1\n; end\n\n[B]\n", "A", "Z", "3",
         "[A]\nX=1\n; end\nZ=3\n\n[B]\n"},
        {"a new key goes after a line that is no entry", "[A]\nX=1\ngarbage\n\n", "A", "Z", "3",
         "[A]\nX=1\ngarbage\nZ=3\n\n"},
        {"a bracket line without a close is part of the section", "[A]\n[oops\n\n[B]\n", "A", "Z",
         "3", "[A]\n[oops\nZ=3\n\n[B]\n"},
        {"a section with its header alone", "[A]\n[B]\n", "A", "Z", "3", "[A]\nZ=3\n[B]\n"},
        {"a new key goes before an end-of-file mark", "[A]\r\nX=1\r\n\x1A", "A", "Z", "3",
         "[A]\r\nX=1\r\nZ=3\r\n\x1A"},
        {"the last line of the file lacks its line end", "[A]\nX=1", "A", "Z", "3",
         "[A]\nX=1\nZ=3\n"},
        {"a header alone at the end of the file", "[A]", "A", "Z", "3", "[A]\r\nZ=3\r\n"},
        {"the section matches in any case, the new key keeps the caller's spelling",
         "[setup]\nsound=0\n", "Setup", "Beep", "-1", "[setup]\nsound=0\nBeep=-1\n"},
        {"an entry above the first header is in no section", "Z=1\n[A]\n", "A", "Z", "2",
         "Z=1\n[A]\nZ=2\n"},
        {"a missing section goes at the end", "[A]\nX=1\n", "B", "Z", "3", "[A]\nX=1\n[B]\nZ=3\n"},
        {"a line end is added before a new section", "[A]\nX=1", "B", "Z", "3",
         "[A]\nX=1\n[B]\nZ=3\n"},
        {"new lines of a CR file end in CR", "[A]\rX=1\r", "B", "Z", "3", "[A]\rX=1\r[B]\rZ=3\r"},
        {"a new line that would join the next line's LF ends like the line before it",
         "[Setup]\rSound=0\n\n[Notes]\n", "Setup", "Beep", "-1",
         "[Setup]\rSound=0\nBeep=-1\n\n[Notes]\n"},
        {"the same after a header alone", "[X]\r[A]\n\n[B]\n", "A", "Z", "3",
         "[X]\r[A]\nZ=3\n\n[B]\n"},
        {"the same after a CR LF line", "[A]\rX=1\r\n\n[B]\r", "A", "Z", "3",
         "[A]\rX=1\r\nZ=3\r\n\n[B]\r"},
        {"the first line end sets the style", "[A]\r\nX=1\nY=2\n", "B", "Z", "3",
         "[A]\r\nX=1\nY=2\n[B]\r\nZ=3\r\n"},
        {"an empty text gets CR LF", "", "B", "Z", "3", "[B]\r\nZ=3\r\n"},
        {"a text without any line end gets CR LF", "; note", "B", "Z", "3",
         "; note\r\n[B]\r\nZ=3\r\n"},
        {"bytes outside ASCII stay", "; \x83\x5C\n[A]\nX=\xE3\x82\xBE\n", "A", "X", "1",
         "; \x83\x5C\n[A]\nX=1\n"},
        {"a byte order mark stays", "\xEF\xBB\xBF[A]\r\nX=1\r\n", "A", "X", "2",
         "\xEF\xBB\xBF[A]\r\nX=2\r\n"},
        {"a value with a line break is not written", "[A]\nX=1\n", "A", "X", "2\n[B]",
         "[A]\nX=1\n"},
        {"a value with a NUL is not written", "[A]\nX=1\n", "A", "X", "2\0"s, "[A]\nX=1\n"},
        {"a key with an equals sign is not written", "[A]\nX=1\n", "A", "X=Y", "2", "[A]\nX=1\n"},
        {"a section with a close bracket is not written", "[A]\nX=1\n", "A]B", "X", "2",
         "[A]\nX=1\n"},
    };
    for (const WriteCase& c : cases) {
        ProfileText text(c.Before);
        // A name or value that could not be stored on one line, or would be read back as something
        // else, is dropped without a signal: the last four cases expect the text to come out as it
        // went in.
        text.WriteString(c.Section, c.Key, c.Value);
        EXPECT_EQ(text.Content(), c.After) << c.Name;
    }
}

// A save writes all the entries of a section in one go; the text must come out exactly as if
// they had been written one by one, whatever the file holds and whatever the entries are,
// including entries whose lines change the section's own shape (a key that makes a header,
// a key or a section with blanks around it, a comment, a key given twice).
TEST(ProfileText, EntriesWrittenTogetherLandAsWrittenOneByOne) {
    // Between them these mix line ends within one text, leave the last line open, repeat a
    // section, and hold a byte order mark, an end-of-file mark, a NUL and bracket lines without a
    // close.
    std::vector<std::string> texts = {
        "",
        "; note",
        "[Setup]\rSound=0\n\n[Notes]\n",
        "\xEF\xBB\xBF[setup]\r\nK=1\r\n\r\n[S]\r\n[K\r\nX=2\r\n\x1A",
        "[A]\nX=1\n[ S ]\n  k = 1 ; c \n\n \t\n[Setup]\n[oops\nK=\"1,2\"\n[S]\nK=3",
        "[S]\r[K=1\r\n\r\n[T]\rZ=\0x\r"s,
    };
    // The corpus files join the fixed texts. An unreadable one ends the test through value()
    // instead of being skipped. The iterator promises no order, so the same round may draw another
    // text on another system.
    for (const auto& entry : std::filesystem::directory_iterator(ZORUKA_FUZZ_CORPUS_DIR)) {
        texts.push_back(testing::FileBytes(entry.path().string()).value());
    }
    // " S" has a blank in front, and "New" stands in none of the fixed texts, so a write there
    // usually has to create the section.
    const std::string sections[] = {"Setup", "S", " S", "K", "", "New"};
    // Some entries turn into headers once written: "[K" with the value "]" makes the line "[K=]",
    // and "[X]" makes "[X]=1". An entry that follows in the same batch must then land where a
    // fresh look at the text would put it, not where the section ended before. "a\nb" and "Q=R"
    // are refused and must leave no trace.
    const ProfileEntry pool[] = {
        {"Sound", "-1"},
        {"K", "5"},
        {"k", "]"},
        {" K ", "6"},
        {"[X]", "1"},
        {";C", "2"},
        {"[K", "]"},
        {"", "7"},
        {"Z", ""},
        {"K", "a\nb"},
        {"Q=R", "1"},
        {"Beep", "0"},
        {"Human", "1,74,75,76,186,2213"},
    };
    // A fixed seed gives the same draws on each run, so a failing round can be repeated as long as
    // the texts and their order stay the same.
    std::mt19937 generator(1409);
    for (int round = 0; round < 3000; ++round) {
        const std::string& before = texts[generator() % texts.size()];
        const std::string& section = sections[generator() % std::size(sections)];
        // One to six entries, drawn with repeats, so a key can occur twice in a batch and its
        // later value has to win.
        std::vector<ProfileEntry> entries(1 + generator() % 6);
        for (ProfileEntry& entry : entries) {
            entry = pool[generator() % std::size(pool)];
        }
        // The reference result: each write here looks at the text as the previous one left it.
        ProfileText oneByOne(before);
        for (const ProfileEntry& entry : entries) {
            oneByOne.WriteString(section, entry.Key, entry.Value);
        }
        // WriteProfileSection edits the string it is given, and before refers into texts, which
        // later rounds draw from again, so it has to work on a copy.
        std::string together = before;
        WriteProfileSection(together, section, entries);
        // Stops at the first difference; the round number is what leads back to the draws behind
        // it.
        ASSERT_EQ(together, oneByOne.Content()) << "round " << round << ", section " << section;
    }
}

}  // namespace
}  // namespace zoruka
