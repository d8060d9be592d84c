/*
 * Builds the help window, with contents, index and search tabs beside a page browser, and turns a
 * choice in a tab into a position in the browser's document. Open loads the document, derives
 * topics_ from it and then keywords_ from both, and refills the widgets. A contents item carries
 * its index into topics_, while a row of the index or of the search results is itself the index
 * into keywords_ or hits_, so these lists and their widgets must change together and in the same
 * order. Search replaces hits_ and searchedWord_, which ShowHit reads again whenever a result is
 * chosen.
 */
#include "media/help_window.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "media/help_browser.h"

namespace zoruka {

namespace {

constexpr int Width = 840;
constexpr int Height = 580;
constexpr int TabsWidth = 270;
const QColor HitColour(255, 236, 140);

// The search ignores case, so a place holds as many characters as the word.
QTextCursor PlaceOfWord(QTextDocument* document, int place, const QString& word) {
    // The first setPosition moves the anchor too and the second leaves it behind, which selects
    // the word: place 10 with a word of 3 characters selects 10 to 13.
    QTextCursor cursor(document);
    cursor.setPosition(place);
    cursor.setPosition(place + static_cast<int>(word.size()), QTextCursor::KeepAnchor);
    return cursor;
}

// Clicks and keyboard activation both lead to show. Where the platform activates on a click, both
// signals arrive for one choice, so show has to bear being called twice with the same row.
void OnChoice(QListWidget* list, QObject* context, const std::function<void(int)>& show) {
    QObject::connect(list, &QListWidget::itemClicked, context,
                     [list, show](QListWidgetItem* item) { show(list->row(item)); });
    QObject::connect(list, &QListWidget::itemActivated, context,
                     [list, show](QListWidgetItem* item) { show(list->row(item)); });
}

}  // namespace

// The widgets are created without a parent. The tabs, the splitter and the layouts adopt them
// below, so that they are deleted with the window and the raw pointers need no delete.
HelpWindow::HelpWindow()
    : browser_(new HelpBrowser),
      tabs_(new QTabWidget),
      contents_(new QTreeWidget),
      indexFilter_(new QLineEdit),
      index_(new QListWidget),
      searchBox_(new QLineEdit),
      searchReport_(new QLabel),
      searchResults_(new QListWidget) {
    setWindowTitle(tr("ゾルカ ヘルプ"));
    resize(Width, Height);
    browser_->setObjectName(QStringLiteral("browser"));

    tabs_->addTab(BuildContentsTab(), tr("目次"));
    tabs_->addTab(BuildIndexTab(), tr("索引"));
    tabs_->addTab(BuildSearchTab(), tr("検索"));

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // Only the browser has a stretch factor, so it takes the extra width when the window grows.
    // The starting widths are 270 for the tabs and 840 - 270 = 570 for the browser.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({TabsWidth, Width - TabsWidth});
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);
}

// A failed read returns before topics_, keywords_ and their widgets are touched, so they still
// match each other.
bool HelpWindow::Open(const QString& path) {
    if (!browser_->OpenDocument(path)) {
        return false;
    }
    const QTextDocument& document = *browser_->document();
    // The topics come first because the keywords are found with their help. The positions in both
    // lists count characters of this document and mean nothing in another.
    topics_ = FindTopics(document);
    keywords_ = FindKeywords(document, topics_);
    FillContents();
    FillIndex();
    // Results of an earlier document go together with hits_, since a row left behind would index
    // an empty list.
    searchBox_->clear();
    searchReport_->clear();
    searchResults_->clear();
    hits_.clear();
    const QString title = document.metaInformation(QTextDocument::DocumentTitle);
    // A document without a title leaves the window title as it was.
    if (!title.isEmpty()) {
        setWindowTitle(title);
    }
    ShowContents();
    return true;
}

void HelpWindow::ShowContents() {
    // The tab widget knows the page that BuildContentsTab returned, not the tree inside it. The
    // page's layout made it the tree's parent.
    tabs_->setCurrentWidget(contents_->parentWidget());
    contents_->setFocus();
}

QWidget* HelpWindow::BuildContentsTab() {
    contents_->setObjectName(QStringLiteral("contents"));
    contents_->setHeaderHidden(true);
    contents_->setAccessibleName(tr("目次"));
    // Looks the topic up at the time of the choice, so the connections made here stay valid when
    // Open replaces topics_.
    const auto show = [this](QTreeWidgetItem* item) {
        browser_->ShowPosition(topics_[item->data(0, Qt::UserRole).toInt()].Start);
    };
    connect(contents_, &QTreeWidget::itemClicked, this, show);
    connect(contents_, &QTreeWidget::itemActivated, this, show);

    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(contents_);
    return tab;
}

QWidget* HelpWindow::BuildIndexTab() {
    indexFilter_->setObjectName(QStringLiteral("indexFilter"));
    indexFilter_->setPlaceholderText(tr("キーワードを入力"));
    indexFilter_->setAccessibleName(indexFilter_->placeholderText());
    indexFilter_->setClearButtonEnabled(true);
    index_->setObjectName(QStringLiteral("index"));
    index_->setAccessibleName(tr("索引"));
    connect(indexFilter_, &QLineEdit::textChanged, this, &HelpWindow::FilterIndex);
    connect(indexFilter_, &QLineEdit::returnPressed, this, &HelpWindow::ShowFirstKeyword);
    // The row can index keywords_ directly because filtering hides rows and never removes them.
    OnChoice(index_, this, [this](int row) { browser_->ShowPosition(keywords_[row].Position); });

    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(indexFilter_);
    layout->addWidget(index_);
    return tab;
}

QWidget* HelpWindow::BuildSearchTab() {
    searchBox_->setObjectName(QStringLiteral("searchBox"));
    searchBox_->setPlaceholderText(tr("さがす言葉"));
    searchBox_->setAccessibleName(searchBox_->placeholderText());
    searchBox_->setClearButtonEnabled(true);
    auto* searchButton = new QPushButton(tr("検索"));
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchReport_->setObjectName(QStringLiteral("searchReport"));
    searchReport_->setWordWrap(true);
    searchResults_->setObjectName(QStringLiteral("searchResults"));
    searchResults_->setAccessibleName(tr("検索結果"));
    connect(searchBox_, &QLineEdit::returnPressed, this, &HelpWindow::Search);
    connect(searchButton, &QPushButton::clicked, this, &HelpWindow::Search);
    OnChoice(searchResults_, this, [this](int row) { ShowHit(row); });

    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* line = new QHBoxLayout;
    line->addWidget(searchBox_, 1);
    line->addWidget(searchButton);
    layout->addLayout(line);
    layout->addWidget(searchReport_);
    layout->addWidget(searchResults_);
    return tab;
}

void HelpWindow::FillContents() {
    contents_->clear();
    // Each heading goes under the nearest heading before it of a higher rank.
    QList<QTreeWidgetItem*> open;
    // The open list holds the chain of headings that can still take children, with levels rising
    // strictly towards its end. For levels 1, 2, 3, 2 the last heading removes the 3 and the
    // earlier 2 and goes under the 1. A heading that empties the list becomes a top-level item.
    for (qsizetype i = 0; i < topics_.size(); ++i) {
        const int level = topics_[i].Level;
        while (!open.isEmpty() &&
               topics_[open.last()->data(0, Qt::UserRole).toInt()].Level >= level) {
            open.removeLast();
        }
        auto* item =
            open.isEmpty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(open.last());
        item->setText(0, topics_[i].Title);
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        open.append(item);
    }
    contents_->expandAll();
    if (contents_->topLevelItemCount() > 0) {
        // Making an item current is neither a click nor an activation, so the browser does not
        // move.
        contents_->setCurrentItem(contents_->topLevelItem(0));
    }
}

void HelpWindow::FillIndex() {
    // Clearing a filter that held text runs FilterIndex at once, here still on the old rows. The
    // new rows are added afterwards and start out visible.
    indexFilter_->clear();
    index_->clear();
    for (const HelpKeyword& keyword : keywords_) {
        index_->addItem(keyword.Keyword);
    }
}

// Blank input matches every keyword, so it brings all rows back. The first match becomes the
// current item for ShowFirstKeyword to open on Return; without a match there is no current item
// and Return does nothing.
void HelpWindow::FilterIndex(const QString& typed) {
    const QString wanted = typed.trimmed();
    QListWidgetItem* first = nullptr;
    for (int row = 0; row < index_->count(); ++row) {
        QListWidgetItem* item = index_->item(row);
        const bool shown = item->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && first == nullptr) {
            first = item;
        }
    }
    index_->setCurrentItem(first);
}

void HelpWindow::ShowFirstKeyword() {
    QListWidgetItem* item = index_->currentItem();
    if (item != nullptr && !item->isHidden()) {
        browser_->ShowPosition(keywords_[index_->row(item)].Position);
    }
}

void HelpWindow::Search() {
    // The word is kept apart from the search box, whose text may change before a result is chosen,
    // while the places in hits_ fit only the word searched for.
    searchedWord_ = searchBox_->text().trimmed();
    QTextDocument* document = browser_->document();
    hits_ = SearchTopics(*document, topics_, searchedWord_);
    searchResults_->clear();

    QList<QTextEdit::ExtraSelection> marks;
    for (const HelpTopicHits& hit : hits_) {
        searchResults_->addItem(
            QStringLiteral("%1 (%2)").arg(topics_[hit.Topic].Title).arg(hit.Places.size()));
        for (const int place : hit.Places) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = PlaceOfWord(document, place, searchedWord_);
            mark.format.setBackground(HitColour);
            marks.append(mark);
        }
    }
    // This replaces the marks of the previous search. It comes before the return below so that a
    // search without hits also removes the old ones.
    browser_->setExtraSelections(marks);

    if (hits_.isEmpty()) {
        searchReport_->setText(searchedWord_.isEmpty() ? QString() : tr("見つかりませんでした。"));
        return;
    }
    // There is one mark for each place, so two topics with 3 and 1 places are reported as 2 topics
    // and 4 places.
    searchReport_->setText(
        tr("%1 つの項目に %2 か所あります。").arg(hits_.size()).arg(marks.size()));
    searchResults_->setCurrentRow(0);
    // Setting the current row sends no click or activation, so the first hit is shown by hand.
    ShowHit(0);
}

// Needs a valid row whose hit has at least one place. It goes to the topic first and then selects
// the first place in it, scrolling on if the word is out of view.
void HelpWindow::ShowHit(int row) {
    const HelpTopicHits& hit = hits_[row];
    browser_->ShowPosition(topics_[hit.Topic].Start);
    browser_->setTextCursor(PlaceOfWord(browser_->document(), hit.Places.first(), searchedWord_));
    browser_->ensureCursorVisible();
}

}  // namespace zoruka
