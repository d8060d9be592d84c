#pragma once
// The settings file's keyed text form: sections of "key=value" lines, read leniently so that a
// file edited by hand in any text editor still reads as its author meant.
//
// A section starts with a line whose first non-blank character is '[' and which holds a ']';
// its name runs to the last ']' of the line. A line with '=' is an entry: key before the first
// '=', value after it. Names match after trimming blanks, regardless of ASCII letter case;
// values lose the blanks around them. Blanks are spaces, tabs and Ctrl-Z (0x1A), the old
// end-of-file mark, which some editors leave behind. A line that starts with ';' is a comment.
// Of duplicate sections or keys the first one counts. CR LF, LF and CR all end a line, and a
// UTF-8 byte order mark in front of the first line is passed over. Bytes outside ASCII are
// carried as they are.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zoruka {

// The most characters of a value a read returns; the rest of a longer value is cut off.
inline constexpr std::size_t ProfileValueLimit = 199;

struct ProfileEntry {
    std::string Key;
    std::string Value;
};

// The text is read through once, when it is made or written, and every read is then answered
// from the section headers found on that walk and the lines of the one section it asks for.
class ProfileText {
  public:
    explicit ProfileText(std::string content = {});

    // The fallback when the key is absent or its value is empty or blank; otherwise the
    // optionally signed decimal integer at the start of the value (after a pair of quotes
    // around it is removed), and 0 when it does not start with one. Decimal only, and held to
    // the signed 32-bit range at its ends.
    [[nodiscard]] std::int32_t ReadInt(std::string_view section, std::string_view key,
                                       std::int32_t fallback) const;

    // The fallback when the key is absent; otherwise the value, which is empty when the entry
    // holds nothing. A NUL ends the value; a pair of matching double or single quotes around
    // it is removed; at most the first ProfileValueLimit characters are given.
    [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                         std::string_view fallback) const;

    // Where the key exists in the section, only its value changes, the line keeping its own
    // spelling of the key. Otherwise the entry goes after the last non-blank line of the
    // section, before the blank lines that part it from the next one; a missing section goes
    // at the end. New lines end like the first line of the text does (CR LF when none does),
    // except that a lone CR never goes before an LF, where the two would become one line end
    // and an empty line would be lost: such a line ends like the line before it.
    // Every other byte stays as it was. A name or value that could not be read back as given
    // (a line break or NUL in any of them, '=' in the key, ']' in the section) is not written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    [[nodiscard]] const std::string& Content() const { return content_; }

  private:
    // A section header of the text: where its line and the body after it begin, and where its
    // name stands.
    struct IndexedSection {
        std::size_t Header;
        std::size_t Body;
        std::size_t NameBegin;
        std::size_t NameSize;
    };

    void IndexSections();
    // What a read of the key sees: nothing when it is absent.
    [[nodiscard]] std::optional<std::string_view> SeenValue(std::string_view section,
                                                            std::string_view key) const;

    std::string content_;
    // Every header of the text, in order: of two sections with one name the first counts.
    std::vector<IndexedSection> sections_;
};

// Writes the entries, in their order, into one section of the text, with the same result as
// ProfileText::WriteString for each in turn; the rest of the text is walked and moved once.
void WriteProfileSection(std::string& text, std::string_view section,
                         std::span<const ProfileEntry> entries);

// The file as it is on disk now; an empty text when it is missing or unreadable, so that
// every key reads as absent.
ProfileText ReadProfileFile(const std::string& path);

// The entries of one section, in their order.
struct ProfileSectionEntries {
    std::string_view Section;
    std::span<const ProfileEntry> Entries;
};

// Writes the entries of each section, section by section, into the file as it is on disk at
// this moment, in one replacement of the file: after a crash the file holds all of them or none
// (unless its folder takes no new file, see RewriteFile). A write that cannot be made changes
// nothing; its reason is given back.
[[nodiscard]] std::error_code WriteProfileSections(const std::string& path,
                                                   std::span<const ProfileSectionEntries> sections);

// The same for the entries of one section.
[[nodiscard]] std::error_code WriteProfileEntries(const std::string& path, std::string_view section,
                                                  std::span<const ProfileEntry> entries);

}  // namespace zoruka
