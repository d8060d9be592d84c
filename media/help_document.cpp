/*
 * Turns a parsed document into ranges and positions a viewer can navigate by. FindTopics comes
 * first: its list, in rising order of position, is handed to the keyword and word searches, which
 * use it to tell which heading a position falls under. The list must come from the same document,
 * unchanged since, because everything here is a plain document position.
 */
#include "media/help_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace zoruka {

namespace {

int DocumentEnd(const QTextDocument& document) {
    // The count includes the closing paragraph separator, so an empty document ends at 0.
    return document.characterCount() - 1;
}

// The topic a position lies in; -1 before the first heading.
int TopicAt(const QList<HelpTopic>& topics, int position) {
    // Finds the first topic starting after the position and steps back one: with starts 0, 40 and
    // 90, position 40 finds index 2 and gives topic 1.
    const auto after =
        std::upper_bound(topics.begin(), topics.end(), position,
                         [](int at, const HelpTopic& topic) { return at < topic.Start; });
    return static_cast<int>(after - topics.begin()) - 1;
}

}  // namespace

QList<HelpTopic> FindTopics(const QTextDocument& document) {
    QList<HelpTopic> topics;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0) {
            continue;
        }
        if (!topics.isEmpty()) {
            // Each topic is appended with the document's end as its own; the next heading corrects
            // it, so only the last keeps it.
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
    // A missing anchor gives position -1, which lies before every topic, so it ends in the same
    // empty answer.
    const int indexTopic = TopicAt(topics, FindAnchor(document, QLatin1String(IndexAnchor)));
    if (indexTopic < 0) {
        return {};
    }
    // The index section runs on through its own subheadings.
    const int level = topics[indexTopic].Level;
    int sectionEnd = DocumentEnd(document);
    for (qsizetype i = indexTopic + 1; i < topics.size(); ++i) {
        // An index under <h2> runs through any <h3> and stops at the next <h2> or <h1>.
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
        // Links to other pages and to anchors that do not exist both end as -1 and are dropped.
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
            // Plain text has an empty href and so ends a link. The position check keeps two
            // neighbouring links to one target apart when text or a block boundary lies between
            // them.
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
    // A link that closes the section has no later fragment to finish it.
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
    // Each search resumes after the last match, so matches do not overlap.
    for (QTextCursor found = document.find(word); !found.isNull();
         found = document.find(word, found)) {
        const int topic = TopicAt(topics, found.selectionStart());
        if (topic < 0) {
            continue;
        }
        // Matches come in document order, so those of one topic are adjacent and comparing with
        // the last entry is enough.
        if (hits.isEmpty() || hits.last().Topic != topic) {
            hits.append(HelpTopicHits{topic, {}});
        }
        hits.last().Places.append(found.selectionStart());
    }
    return hits;
}

}  // namespace zoruka
