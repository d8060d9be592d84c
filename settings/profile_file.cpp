#include "settings/profile_file.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "settings/safe_file.h"

namespace zoruka {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Ctrl-Z, the old end-of-file mark, counts as a blank wherever blanks are trimmed: in names,
// around values and on lines that hold nothing else.
constexpr char EndOfFileMark = '\x1A';

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == EndOfFileMark;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// One line of the text: its bytes run from begin to end, its line end (if any) up to next.
struct Line {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::size_t Next = 0;
};

constexpr std::string_view LineEnds = "\r\n";

constexpr bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Where the first line begins: after a byte order mark, if there is one.
std::size_t FirstLine(std::string_view text) {
    return text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
}

// The line that begins at pos.
Line LineAt(std::string_view text, std::size_t pos) {
    const std::string_view::const_iterator lineEnd =
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), IsLineEnd);
    Line line{pos, static_cast<std::size_t>(lineEnd - text.begin()), text.size()};
    if (line.End < text.size()) {
        line.Next = text.compare(line.End, 2, "\r\n") == 0 ? line.End + 2 : line.End + 1;
    }
    return line;
}

std::string_view LineText(std::string_view text, const Line& line) {
    return text.substr(line.Begin, line.End - line.Begin);
}

std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view trimmed = TrimBlanks(line);
    if (!trimmed.starts_with('[')) {
        return std::nullopt;
    }
    const std::size_t close = trimmed.rfind(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return TrimBlanks(trimmed.substr(1, close - 1));
}

// A section header line: where it begins, where the section's first line after it begins, and
// the section's name as it stands in the text.
struct Header {
    std::size_t Line = 0;
    std::size_t Body = 0;
    // cppcheck-suppress unusedStructMember ; read through std::optional, which it does not follow
    std::string_view Name;
};

// The first header among the lines from the one that begins at pos.
std::optional<Header> NextHeader(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const Line line = LineAt(text, pos);
        if (const std::optional<std::string_view> name = SectionName(LineText(text, line))) {
            return Header{line.Begin, line.Next, *name};
        }
        pos = line.Next;
    }
    return std::nullopt;
}

// Where a section lies in the text: its header line, the first line of its body, and where it
// ends (at the next header, or at the end of the text).
struct SectionSpan {
    std::size_t Header = 0;
    std::size_t Body = 0;
    std::size_t End = 0;
};

// The first section of that name, found by walking the text's lines once.
std::optional<SectionSpan> FindSection(std::string_view text, std::string_view name) {
    for (std::optional<Header> header = NextHeader(text, FirstLine(text)); header;
         header = NextHeader(text, header->Body)) {
        if (SameName(header->Name, name)) {
            const std::optional<Header> next = NextHeader(text, header->Body);
            return SectionSpan{header->Line, header->Body, next ? next->Line : text.size()};
        }
    }
    return std::nullopt;
}

// The value of an entry as it stands in the text, the blanks around it left out.
struct ValueSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

// The value of the first entry with that key among the section's lines.
std::optional<ValueSpan> FindValue(std::string_view text, const SectionSpan& section,
                                   std::string_view key) {
    for (std::size_t pos = section.Body; pos < section.End;) {
        const Line line = LineAt(text, pos);
        pos = line.Next;
        const std::string_view lineText = LineText(text, line);
        const std::size_t equals = lineText.find('=');
        if (lineText.starts_with(';') || equals == std::string_view::npos ||
            !SameName(TrimBlanks(lineText.substr(0, equals)), key)) {
            continue;
        }
        std::string_view value = lineText.substr(equals + 1);
        value = value.substr(0, value.find('\0'));
        const std::string_view trimmed = TrimBlanks(value);
        const std::size_t begin =
            line.Begin + equals + 1 + static_cast<std::size_t>(trimmed.data() - value.data());
        return ValueSpan{begin, begin + trimmed.size()};
    }
    return std::nullopt;
}

// The section's last line that holds more than blanks, or its header when none does: a new
// entry goes after it, before the blank lines that part the section from the next one.
Line LastFilledLine(std::string_view text, const SectionSpan& section) {
    Line last = LineAt(text, section.Header);
    for (std::size_t pos = section.Body; pos < section.End;) {
        const Line line = LineAt(text, pos);
        if (!TrimBlanks(LineText(text, line)).empty()) {
            last = line;
        }
        pos = line.Next;
    }
    return last;
}

std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::int32_t LeadingInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Collected on the negative side, which has room for the magnitude of the lowest value.
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = std::max(value * 10 - (c - '0'), lowest);
    }
    if (!negative) {
        value = std::min<std::int64_t>(-value, std::numeric_limits<std::int32_t>::max());
    }
    return static_cast<std::int32_t>(value);
}

std::string_view LineEndOf(std::string_view text) {
    const std::size_t first = text.find_first_of(LineEnds);
    if (first == std::string_view::npos || text.compare(first, 2, "\r\n") == 0) {
        return "\r\n";
    }
    return text[first] == '\n' ? "\n" : "\r";
}

// The line end of a line inserted after the given one: the text's own, unless that is a lone
// CR and an LF follows, which would join it into one CR LF and swallow the empty line that LF
// ends. The line before then lends its line end, which stands before that LF already.
std::string_view InsertedLineEnd(std::string_view text, const Line& before,
                                 std::string_view lineEnd) {
    if (lineEnd == "\r" && text.compare(before.Next, 1, "\n") == 0) {
        return text.substr(before.End, before.Next - before.End);
    }
    return lineEnd;
}

bool Writable(std::string_view section, std::string_view key, std::string_view value) {
    const auto breaksLine = [](std::string_view part) {
        return part.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    };
    return !breaksLine(section) && !breaksLine(key) && !breaksLine(value) &&
           key.find('=') == std::string_view::npos && section.find(']') == std::string_view::npos;
}

// Appends the line of an entry, without its line end.
void AppendEntryLine(std::string& text, const ProfileEntry& entry) {
    text.append(entry.Key).append(1, '=').append(entry.Value);
}

// Writes one entry into text as WriteString does. The text may be the end part of a larger
// one: lineEnd is the whole text's line end, and lineEnded tells whether what comes before
// the part ends its last line (true when nothing does).
void WriteEntry(std::string& text, bool lineEnded, std::string_view lineEnd,
                std::string_view section, const ProfileEntry& entry) {
    if (const std::optional<SectionSpan> found = FindSection(text, section)) {
        if (const std::optional<ValueSpan> value = FindValue(text, *found, entry.Key)) {
            text.replace(value->Begin, value->End - value->Begin, entry.Value);
            return;
        }
        const Line after = LastFilledLine(text, *found);
        std::string added;
        if (after.Next == after.End) {
            // The last line of the text has no line end of its own yet.
            added.append(lineEnd);
            AppendEntryLine(added, entry);
            added.append(lineEnd);
        } else {
            AppendEntryLine(added, entry);
            added.append(InsertedLineEnd(text, after, lineEnd));
        }
        text.insert(after.Next, added);
        return;
    }
    if (text.empty() ? !lineEnded : !IsLineEnd(text.back())) {
        text.append(lineEnd);
    }
    text.append(1, '[').append(section).append(1, ']').append(lineEnd);
    AppendEntryLine(text, entry);
    text.append(lineEnd);
}

}  // namespace

void WriteProfileSection(std::string& text, std::string_view section,
                         std::span<const ProfileEntry> entries) {
    const std::string_view lineEnd = LineEndOf(text);
    // The entries go into a copy of the section alone, or of nothing at the end of the text
    // when the section is missing: every line an entry changes or adds lies there, whatever
    // the file holds around it. The copy then takes the section's place in one new text, so
    // that a large file is walked and moved once however many entries a save writes.
    const std::optional<SectionSpan> found = FindSection(text, section);
    const std::size_t begin = found ? found->Header : text.size();
    const std::size_t end = found ? found->End : text.size();
    const bool lineEnded = begin == 0 || IsLineEnd(text[begin - 1]);
    std::string part = text.substr(begin, end - begin);
    for (const ProfileEntry& entry : entries) {
        if (Writable(section, entry.Key, entry.Value)) {
            WriteEntry(part, lineEnded, lineEnd, section, entry);
        }
    }
    std::string whole;
    whole.reserve(text.size() - (end - begin) + part.size());
    whole.append(text, 0, begin).append(part).append(text, end);
    text = std::move(whole);
}

ProfileText::ProfileText(std::string content) : content_(std::move(content)) {
    IndexSections();
}

void ProfileText::IndexSections() {
    sections_.clear();
    const std::string_view text = content_;
    for (std::optional<Header> header = NextHeader(text, FirstLine(text)); header;
         header = NextHeader(text, header->Body)) {
        sections_.push_back({header->Line, header->Body,
                             static_cast<std::size_t>(header->Name.data() - text.data()),
                             header->Name.size()});
    }
}

std::optional<std::string_view> ProfileText::SeenValue(std::string_view section,
                                                       std::string_view key) const {
    const std::string_view text = content_;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const IndexedSection& indexed = sections_[i];
        if (!SameName(text.substr(indexed.NameBegin, indexed.NameSize), section)) {
            continue;
        }
        const std::size_t end = i + 1 < sections_.size() ? sections_[i + 1].Header : text.size();
        const std::optional<ValueSpan> span =
            FindValue(text, SectionSpan{indexed.Header, indexed.Body, end}, key);
        if (!span) {
            return std::nullopt;
        }
        return WithoutQuotes(text.substr(span->Begin, span->End - span->Begin))
            .substr(0, ProfileValueLimit);
    }
    return std::nullopt;
}

std::int32_t ProfileText::ReadInt(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
    const std::optional<std::string_view> value = SeenValue(section, key);
    if (!value) {
        return fallback;
    }
    const std::string_view number = TrimBlanks(*value);
    return number.empty() ? fallback : LeadingInteger(number);
}

std::string ProfileText::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    const std::optional<std::string_view> value = SeenValue(section, key);
    return std::string(value ? *value : fallback.substr(0, ProfileValueLimit));
}

void ProfileText::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const ProfileEntry entry{std::string(key), std::string(value)};
    WriteProfileSection(content_, section, std::span(&entry, 1));
    IndexSections();
}

ProfileText ReadProfileFile(const std::string& path) {
    return ProfileText(ReadFileBytes(path).value_or(std::string()));
}

std::error_code WriteProfileSections(const std::string& path,
                                     std::span<const ProfileSectionEntries> sections) {
    return RewriteFile(path, [&](std::string& bytes) {
        for (const ProfileSectionEntries& section : sections) {
            WriteProfileSection(bytes, section.Section, section.Entries);
        }
    });
}

std::error_code WriteProfileEntries(const std::string& path, std::string_view section,
                                    std::span<const ProfileEntry> entries) {
    const ProfileSectionEntries one{section, entries};
    return WriteProfileSections(path, std::span(&one, 1));
}

}  // namespace zoruka
