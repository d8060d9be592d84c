#pragma once
// The help viewer's window: the help document with its contents, index and search.

#include <QList>
#include <QString>
#include <QWidget>

#include "media/help_document.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;

namespace zoruka {

class HelpBrowser;

class HelpWindow final : public QWidget {
    Q_OBJECT

  public:
    HelpWindow();

    // False when the document is missing or cannot be read.
    bool Open(const QString& path);
    // Brings the contents tab to the front, as it is when the window opens.
    void ShowContents();

  private:
    QWidget* BuildContentsTab();
    QWidget* BuildIndexTab();
    QWidget* BuildSearchTab();
    void FillContents();
    void FillIndex();
    void FilterIndex(const QString& typed);
    void ShowFirstKeyword();
    void Search();
    void ShowHit(int row);

    HelpBrowser* browser_;
    QTabWidget* tabs_;
    QTreeWidget* contents_;
    QLineEdit* indexFilter_;
    QListWidget* index_;
    QLineEdit* searchBox_;
    QLabel* searchReport_;
    QListWidget* searchResults_;

    QList<HelpTopic> topics_;
    QList<HelpKeyword> keywords_;
    QList<HelpTopicHits> hits_;
    QString searchedWord_;
};

}  // namespace zoruka
