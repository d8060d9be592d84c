#include "settings/profile_file.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "settings/safe_file.h"

namespace zoruka {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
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

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    while (pos < text.size()) {
        Line line{pos, text.size(), text.size()};
        const std::size_t lineEnd = text.find_first_of(LineEnds, pos);
        if (lineEnd != std::string_view::npos) {
            line.End = lineEnd;
            line.Next = text.compare(lineEnd, 2, "\r\n") == 0 ? lineEnd + 2 : lineEnd + 1;
        }
        lines.push_back(line);
        pos = line.Next;
    }
    return lines;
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

// Where a section's lines lie in the list of lines: the header first, then its body.
struct SectionLines {
    std::size_t Header = 0;
    std::size_t End = 0;
};

std::optional<SectionLines> FindSection(std::string_view text, const std::vector<Line>& lines,
                                        std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<std::string_view> found = SectionName(LineText(text, lines[i]));
        if (!found || !SameName(*found, name)) {
            continue;
        }
        std::size_t end = i + 1;
        while (end < lines.size() && !SectionName(LineText(text, lines[end]))) {
            ++end;
        }
        return SectionLines{i, end};
    }
    return std::nullopt;
}

// The value of an entry as it stands in the text, blanks and tabs around it left out.
struct ValueSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

std::optional<ValueSpan> FindValue(std::string_view text, std::string_view section,
                                   std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    const std::optional<SectionLines> found = FindSection(text, lines, section);
    if (!found) {
        return std::nullopt;
    }
    for (std::size_t i = found->Header + 1; i < found->End; ++i) {
        const std::string_view line = LineText(text, lines[i]);
        const std::size_t equals = line.find('=');
        if (line.starts_with(';') || equals == std::string_view::npos ||
            !SameName(TrimBlanks(line.substr(0, equals)), key)) {
            continue;
        }
        std::string_view value = line.substr(equals + 1);
        value = value.substr(0, value.find('\0'));
        const std::size_t lead = std::min(value.find_first_not_of(" \t"), value.size());
        value = TrimBlanks(value);
        const std::size_t begin = lines[i].Begin + equals + 1 + lead;
        return ValueSpan{begin, begin + value.size()};
    }
    return std::nullopt;
}

std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// What a read of the key sees: nothing when it is absent.
std::optional<std::string_view> SeenValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    const std::optional<ValueSpan> span = FindValue(text, section, key);
    if (!span) {
        return std::nullopt;
    }
    return WithoutQuotes(text.substr(span->Begin, span->End - span->Begin))
        .substr(0, ProfileValueLimit);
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

bool Writable(std::string_view section, std::string_view key, std::string_view value) {
    const auto breaksLine = [](std::string_view part) {
        return part.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    };
    return !breaksLine(section) && !breaksLine(key) && !breaksLine(value) &&
           key.find('=') == std::string_view::npos && section.find(']') == std::string_view::npos;
}

}  // namespace

std::int32_t ProfileText::ReadInt(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
    const std::optional<std::string_view> value = SeenValue(content_, section, key);
    if (!value) {
        return fallback;
    }
    const std::string_view number = TrimBlanks(*value);
    return number.empty() ? fallback : LeadingInteger(number);
}

std::string ProfileText::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    const std::optional<std::string_view> value = SeenValue(content_, section, key);
    return std::string(value ? *value : fallback.substr(0, ProfileValueLimit));
}

void ProfileText::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    if (!Writable(section, key, value)) {
        return;
    }
    if (const std::optional<ValueSpan> span = FindValue(content_, section, key)) {
        content_.replace(span->Begin, span->End - span->Begin, value);
        return;
    }
    const std::string lineEnd(LineEndOf(content_));
    const std::string entry = std::string(key) + "=" + std::string(value) + lineEnd;
    const std::vector<Line> lines = SplitLines(content_);
    const std::optional<SectionLines> found = FindSection(content_, lines, section);
    if (!found) {
        if (!content_.empty() && LineEnds.find(content_.back()) == std::string_view::npos) {
            content_ += lineEnd;
        }
        content_ += "[" + std::string(section) + "]" + lineEnd + entry;
        return;
    }
    std::size_t last = found->End - 1;
    while (last > found->Header && TrimBlanks(LineText(content_, lines[last])).empty()) {
        --last;
    }
    const Line& after = lines[last];
    if (after.Next == after.End) {
        // The last line of the text has no line end of its own yet.
        content_.insert(after.End, lineEnd + entry);
    } else {
        content_.insert(after.Next, entry);
    }
}

ProfileText ReadProfileFile(const std::string& path) {
    return ProfileText(ReadFileBytes(path).value_or(std::string()));
}

void WriteProfileEntries(const std::string& path, std::string_view section,
                         std::span<const ProfileEntry> entries) {
    RewriteFile(path, [&](std::string& bytes) {
        ProfileText text(std::move(bytes));
        for (const ProfileEntry& entry : entries) {
            text.WriteString(section, entry.Key, entry.Value);
        }
        bytes = text.Content();
    });
}

}  // namespace zoruka
