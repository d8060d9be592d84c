#pragma once
// The settings file's keyed text form: sections of "key=value" lines, read leniently so that a
// file edited by hand in any text editor still reads as its author meant.
//
// A section starts with a line whose first non-blank character is '[' and which holds a ']';
// its name runs to the last ']' of the line. A line with '=' is an entry: key before the first
// '=', value after it. Names match after trimming blanks and tabs, regardless of ASCII letter
// case; values lose the blanks and tabs around them. A line that starts with ';' is a comment.
// Of duplicate sections or keys the first one counts. CR LF, LF and CR all end a line, and a
// UTF-8 byte order mark in front of the first line is passed over. Bytes outside ASCII are
// carried as they are.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zoruka {

// The most characters of a value a read returns; the rest of a longer value is cut off.
inline constexpr std::size_t ProfileValueLimit = 199;

class ProfileText {
  public:
    explicit ProfileText(std::string content = {}) : content_(std::move(content)) {}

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
    // at the end. New lines end like the first line of the text does (CR LF when none does).
    // Every other byte stays as it was. A name or value that could not be read back as given
    // (a line break or NUL in any of them, '=' in the key, ']' in the section) is not written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    [[nodiscard]] const std::string& Content() const { return content_; }

  private:
    std::string content_;
};

struct ProfileEntry {
    std::string Key;
    std::string Value;
};

// The file as it is on disk now; an empty text when it is missing or unreadable, so that
// every key reads as absent.
ProfileText ReadProfileFile(const std::string& path);

// Writes the entries, in their order, into one section of the file as it is on disk at this
// moment, in one replacement of the file: after a crash the file holds all of them or none.
// A write that cannot be made changes nothing and is not reported.
void WriteProfileEntries(const std::string& path, std::string_view section,
                         std::span<const ProfileEntry> entries);

}  // namespace zoruka
