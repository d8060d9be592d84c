#include "media/help_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace zoruka {

namespace {

int DocumentEnd(const QTextDocument& document) {
    return document.characterCount() - 1;
}

// The topic a position lies in; -1 before the first heading.
int TopicAt(const QList<HelpTopic>& topics, int position) {
    const auto after =
        std::upper_bound(topics.begin(), topics.end(), position,
                         [](int at, const HelpTopic& topic) { return at < topic.Start; });
    return static_cast<int>(after - topics.begin()) - 1;
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold anything.
bool IsVoid(std::string_view name) {
    return IsOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
                          "meta", "param", "source", "track", "wbr"});
}

// Elements whose text runs to their end tag unread as markup.
bool HoldsRawText(std::string_view name) {
    return IsOneOf(name, {"script", "style", "title", "textarea"});
}

// Whether opening `name` right inside `open` ends `open`: the two are siblings.
bool EndsByItsKind(std::string_view name, std::string_view open) {
    if (IsOneOf(name, {"td", "th"}) || name == "tr") {
        return IsOneOf(open, {"td", "th"}) || (name == "tr" && open == "tr");
    }
    if (IsOneOf(name, {"dt", "dd"})) {
        return IsOneOf(open, {"dt", "dd"});
    }
    return name == open && IsOneOf(name, {"p", "li", "option"});
}

bool IsLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// Where the tag whose name ends at `at` ends: its '>', outside quoted attribute values.
std::size_t TagEnd(std::string_view html, std::size_t at) {
    char quote = 0;
    for (; at < html.size(); ++at) {
        const char c = html[at];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace

bool NestsWithin(std::string_view html, int elements, int tables) {
    std::string lower(html);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    const std::string_view page = lower;
    constexpr auto notFound = std::string_view::npos;

    // The open elements, innermost last. Never more than the limit allows, and every step
    // moves on through the page, so even a hostile page is read in one quick pass.
    std::vector<std::string_view> open;
    int openTables = 0;
    const auto closeInnermost = [&] {
        openTables -= open.back() == "table" ? 1 : 0;
        open.pop_back();
    };
    for (std::size_t at = page.find('<'); at != notFound; at = page.find('<', at)) {
        if (page.substr(at, 4) == "<!--") {
            at = page.find("-->", at + 4);
            if (at == notFound) {
                break;
            }
            at += 3;
            continue;
        }
        const bool closing = page.substr(at + 1, 1) == "/";
        const std::size_t nameStart = at + (closing ? 2 : 1);
        if (nameStart >= page.size() || !IsLetter(page[nameStart])) {
            // A declaration such as <!DOCTYPE>, or a '<' of the text.
            const bool declaration =
                !closing && nameStart < page.size() && (page[at + 1] == '!' || page[at + 1] == '?');
            at = declaration ? TagEnd(page, nameStart) : nameStart;
            continue;
        }
        std::size_t nameEnd = nameStart;
        while (nameEnd < page.size() &&
               (IsLetter(page[nameEnd]) || (page[nameEnd] >= '0' && page[nameEnd] <= '9'))) {
            ++nameEnd;
        }
        const std::string_view name = page.substr(nameStart, nameEnd - nameStart);
        const std::size_t end = TagEnd(page, nameEnd);
        if (end == notFound) {
            break;  // a tag left unfinished at the end holds nothing
        }
        at = end + 1;
        if (closing) {
            // Ends the innermost element of its name and whatever was left open inside it.
            const auto match = std::find(open.rbegin(), open.rend(), name);
            for (auto left = match == open.rend() ? 0 : match - open.rbegin() + 1; left > 0;
                 --left) {
                closeInnermost();
            }
        } else if (page[end - 1] == '/' || IsVoid(name)) {
            continue;
        } else if (HoldsRawText(name)) {
            at = page.find(std::string("</").append(name), at);
        } else {
            while (!open.empty() && EndsByItsKind(name, open.back())) {
                closeInnermost();
            }
            open.push_back(name);
            openTables += name == "table" ? 1 : 0;
            if (static_cast<int>(open.size()) > elements || openTables > tables) {
                return false;
            }
        }
    }
    return true;
}

QList<HelpTopic> FindTopics(const QTextDocument& document) {
    QList<HelpTopic> topics;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0) {
            continue;
        }
        if (!topics.isEmpty()) {
            topics.last().End = block.position();
        }
        QString title = block.text();
        title.replace(QChar::LineSeparator, QLatin1Char(' '));
        topics.append({title.simplified(), level, block.position(), DocumentEnd(document)});
    }
    return topics;
}

int FindAnchor(const QTextDocument& document, const QString& name) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorNames().contains(name)) {
                return fragment.fragment().position();
            }
        }
    }
    return -1;
}

QList<HelpKeyword> FindKeywords(const QTextDocument& document, const QList<HelpTopic>& topics) {
    const int indexTopic = TopicAt(topics, FindAnchor(document, QLatin1String(IndexAnchor)));
    if (indexTopic < 0) {
        return {};
    }
    // The index section runs on through its own subheadings.
    const int level = topics[indexTopic].Level;
    int sectionEnd = DocumentEnd(document);
    for (qsizetype i = indexTopic + 1; i < topics.size(); ++i) {
        if (topics[i].Level <= level) {
            sectionEnd = topics[i].Start;
            break;
        }
    }

    // A link whose text has several formats comes in several fragments; they make one keyword.
    QList<HelpKeyword> keywords;
    QString href;
    QString text;
    int linkEnd = -1;
    const auto finishLink = [&] {
        const int target =
            href.startsWith(QLatin1Char('#')) ? FindAnchor(document, href.mid(1)) : -1;
        if (target >= 0 && !text.trimmed().isEmpty()) {
            keywords.append({text.simplified(), target});
        }
        href.clear();
        text.clear();
    };
    for (QTextBlock block = document.findBlock(topics[indexTopic].Start);
         block.isValid() && block.position() < sectionEnd; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString fragmentHref = fragment.charFormat().anchorHref();
            if (!href.isEmpty() && (fragmentHref != href || fragment.position() != linkEnd)) {
                finishLink();
            }
            if (!fragmentHref.isEmpty()) {
                href = fragmentHref;
                text += fragment.text();
                linkEnd = fragment.position() + fragment.length();
            }
        }
    }
    if (!href.isEmpty()) {
        finishLink();
    }
    return keywords;
}

QList<HelpTopicHits> SearchTopics(const QTextDocument& document, const QList<HelpTopic>& topics,
                                  const QString& word) {
    QList<HelpTopicHits> hits;
    if (word.trimmed().isEmpty()) {
        return hits;
    }
    for (QTextCursor found = document.find(word); !found.isNull();
         found = document.find(word, found)) {
        const int topic = TopicAt(topics, found.selectionStart());
        if (topic < 0) {
            continue;
        }
        if (hits.isEmpty() || hits.last().Topic != topic) {
            hits.append(HelpTopicHits{topic, {}});
        }
        hits.last().Places.append(found.selectionStart());
    }
    return hits;
}

}  // namespace zoruka
