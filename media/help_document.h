#pragma once
// What the help viewer finds in the help document: its topics (the headings), its index
// (the links of the section whose heading has the id "index") and the places of a word.

#include <QList>
#include <QString>

class QTextDocument;

namespace zoruka {

inline constexpr const char* IndexAnchor = "index";

// A heading and the text under it, up to the next heading of any level.
struct HelpTopic {
    QString Title;
    int Level = 0;  // 1 for <h1> .. 6 for <h6>
    int Start = 0;  // document positions
    int End = 0;
};

struct HelpKeyword {
    QString Keyword;
    int Position = 0;  // where its link leads
};

struct HelpTopicHits {
    int Topic = 0;      // index into the topics
    QList<int> Places;  // where the word starts, in the document's order
};

QList<HelpTopic> FindTopics(const QTextDocument& document);

// The document's position of an anchor (an id or <a name>); -1 when it has none.
int FindAnchor(const QTextDocument& document, const QString& name);

// One entry per link of the index section that leads to an anchor of this document, in the
// document's order.
QList<HelpKeyword> FindKeywords(const QTextDocument& document, const QList<HelpTopic>& topics);

// The topics that hold the word, ignoring case, in the document's order.
QList<HelpTopicHits> SearchTopics(const QTextDocument& document, const QList<HelpTopic>& topics,
                                  const QString& word);

}  // namespace zoruka
