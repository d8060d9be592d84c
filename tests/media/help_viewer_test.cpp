// The help viewer on small documents made here and on the game's own help document.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

#include "media/fuzz/help_page_layout.h"
#include "media/help_browser.h"
#include "media/help_document.h"
#include "media/help_page_limits.h"
#include "media/help_viewer.h"
#include "tests/support/readable_text.h"

namespace zoruka {
namespace {

// Both paths are fixed at compile time: ZORUKA_ASSET_DIR has to expand to a plain string literal,
// which the compiler joins with the file name after it.
const QString GameHelp = QStringLiteral(ZORUKA_ASSET_DIR "/zoruka.html");
const QString EnglishHelp = QStringLiteral(ZORUKA_ASSET_DIR "/zoruka.en.html");

// A caption of the interface, by its context and Japanese text in the game's catalogue.
struct Caption {
    // Context and Japanese together are the key given to QTranslator::translate(), so both must
    // match the catalogue to the letter, the "&" included.
    const char* Context;
    const char* Japanese;
};

// The captions a player meets in the menus, the dialogs and the boxes, which the help names.
constexpr Caption Captions[] = {
    {"zoruka::GameMenus", "ゲーム(&G)"},
    {"zoruka::GameMenus", "スタート(&S)"},
    {"zoruka::GameMenus", "ストップ(&T)"},
    {"zoruka::GameMenus", "はじめて(&0)"},
    {"zoruka::GameMenus", "まあまあ(&1)"},
    {"zoruka::GameMenus", "すごいよ(&2)"},
    {"zoruka::GameMenus", "せってい(&O)"},
    {"zoruka::GameMenus", "スコア(&C)"},
    {"zoruka::GameMenus", "おわり(&X)"},
    {"zoruka::GameMenus", "ヘルプ(&H)"},
    {"zoruka::GameMenus", "あそびかた(&P)"},
    {"zoruka::GameMenus", "バージョン情報(&A)"},
    {"zoruka::BoardView", "スタート"},
    {"zoruka::OptionsDialog", "オプション"},
    {"zoruka::OptionsDialog", "ルール ＆ セットアップ"},
    {"zoruka::OptionsDialog", "サウンドを使う"},
    {"zoruka::OptionsDialog", "お手つきを音で知らせる"},
    {"zoruka::OptionsDialog", "手札の残り枚数を表示する"},
    {"zoruka::OptionsDialog", "右クリックで右の台札を出す"},
    {"zoruka::OptionsDialog", "ジョーカも使う"},
    {"zoruka::OptionsDialog", "ＡとＫは連続する"},
    {"zoruka::OptionsDialog", "場札も全て出す"},
    {"zoruka::OptionsDialog", "マウスのお手つきを許す"},
    {"zoruka::OptionsDialog", "上手"},
    {"zoruka::OptionsDialog", "下手"},
    {"zoruka::OptionsDialog", "キーボードで遊ぶ"},
    {"zoruka::OptionsDialog", "マウスで遊ぶ"},
    {"zoruka::OptionsDialog", "パソコンが相手"},
    {"zoruka::OptionsDialog", "キーの割り当て"},
    {"zoruka::OptionsDialog", "いっせのせキー"},
    {"zoruka::OptionsDialog", "ＯＫ"},
    {"zoruka::OptionsDialog", "キャンセル"},
    {"zoruka::TimingDialog", "タイマ"},
    {"zoruka::ScoresDialog", "スコア"},
    {"zoruka::ScoresDialog", "レベル"},
    {"zoruka::ScoresDialog", "勝ち"},
    {"zoruka::ScoresDialog", "負け"},
    {"zoruka::ScoresDialog", "引分け"},
    {"zoruka::ScoresDialog", "勝率"},
    {"zoruka::ScoresDialog", "クリア"},
    {"zoruka::PlainMessageBoxes", "サウンド・エラー"},
};

// A caption as the help writes it: without the "&" that marks its access key.
QString AsWritten(const QString& caption) {
    // remove() edits in place, hence the copy. "ゲーム(&G)" becomes "ゲーム(G)", while the full-width
    // "＆" of "ルール ＆ セットアップ" is another character and stays.
    QString written = caption;
    return written.remove(u'&');
}

// The viewer's window: the one visible top-level window with a help page in it.
QWidget* VisibleHelpWindow() {
    // The result is null both when no such window is visible and when there are two, so a test
    // that expects null should know which of the two it means.
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->findChild<QTextBrowser*>(QStringLiteral("browser"))) {
            if (found != nullptr) {
                return nullptr;  // two would be one too many
            }
            found = widget;
        }
    }
    return found;
}

// Finds a widget anywhere below the window by its type and object name, and gives null unless both
// match. The names used in the tests must therefore stay those the viewer sets on its widgets.
template <typename T>
T* Part(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

// The heading of the block the page's cursor is in.
QString CursorBlock(QWidget* window) {
    // The tests read the place a topic, search or index entry led to from the text cursor, not
    // from the scroll position, which would depend on the size of the window.
    return Part<QTextBrowser>(window, "browser")->textCursor().block().text();
}

// Whether a loaded resource is a picture that shows something: a refused one is answered
// with an image that is fully transparent.
bool IsPicture(const QVariant& resource) {
    // Stays null if the bytes cannot be decoded. A null image has no rows, so the loops below do
    // not run and the answer is false.
    QImage image;
    // A text document may hold an image resource as a pixmap, as an image or as undecoded bytes,
    // so all three are brought to a QImage. An invalid variant, meaning nothing was loaded, falls
    // to the default.
    switch (resource.userType()) {
        case QMetaType::QPixmap:
            image = resource.value<QPixmap>().toImage();
            break;
        case QMetaType::QImage:
            image = resource.value<QImage>();
            break;
        case QMetaType::QByteArray:
            image = QImage::fromData(resource.toByteArray());
            break;
        default:
            return false;
    }
    // One format with an alpha channel for all sources. A picture without alpha becomes fully
    // opaque, so its first pixel already settles the answer.
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Reports every opening of the files it watches: the files of a folder, or one file.
class OpenWatch {
  public:
    // IN_NONBLOCK is what lets Opened() end: with no event waiting, read() returns -1 at once
    // instead of holding up the test.
    OpenWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() {
        // The descriptor is negative when inotify could not be started. Watch() then fails as
        // well, so a test that verifies its result stops there.
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    // A copy would hold the same descriptor and close it a second time.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // For a folder the kernel reports openings of the files directly in it as well as of the
    // folder itself; folders further down need a watch of their own. False means the path could
    // not be watched.
    bool Watch(const QString& path) {
        const int watch = inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN);
        if (watch < 0) {
            return false;
        }
        // Events carry only the watch number, so the path is kept here to turn an event back into
        // a file name.
        paths_[watch] = path;
        return true;
    }

    // What was opened since the last call.
    QStringList Opened() {
        // Empties the kernel's queue, so an opening is reported by one call only. The caller must
        // have done everything it wants to observe before calling.
        QStringList opened;
        // The events are read in place through a cast pointer, which needs the alignment of
        // inotify_event. The size leaves ample room for an event with the longest file name;
        // read() fails if the next event does not fit.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length = 0; (length = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event with an unknown watch number, such as the kernel's notice that its
                // queue overflowed, gives an empty path. It is still added to the list, so a check
                // for an empty list fails instead of missing openings.
                QString path = paths_.value(event->wd);
                // A name comes only with events for a file inside a watched folder. For a file
                // watched by itself the stored path is already complete.
                if (event->len > 0) {
                    path += QLatin1Char('/') + QFile::decodeName(event->name);
                }
                opened << path;
                // Events vary in length: len counts the name together with its zero padding, so
                // the header plus len leads to the start of the next event.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opened;
    }

  private:
    int fd_;
    QHash<int, QString> paths_;
};

// The page as it is drawn, every colour but the page's own background counted.
QHash<QRgb, int> DrawnColours(QTextBrowser* page) {
    // grab() draws the viewport into a pixmap, which also makes the page lay out and load what it
    // shows. In RGB32 every pixel has alpha 255, so pixels compare directly with the value of
    // QColor::rgb().
    const QImage drawn = page->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The background is taken from the page's palette, not assumed to be white, so the count holds
    // under any desktop colours.
    const QRgb background = page->viewport()->palette().color(QPalette::Base).rgb();
    QHash<QRgb, int> colours;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != background) {
                ++colours[drawn.pixel(x, y)];
            }
        }
    }
    return colours;
}

// A run of text in one format, and where its first line is drawn on the document.
struct TextRun {
    // Only the first 20 characters, enough to recognise the run in a failure message.
    QString Text;
    // In document coordinates, so the scroll position must be subtracted before it is looked up in
    // a picture of the viewport.
    QRect Place;
    // Set once the run has been measured. The screens a caller scrolls through may overlap, and a
    // run must count only once.
    bool Sampled = false;
};

// Walks every block and, within it, every fragment, which is Qt's unit of text in a single
// character format. The layout must already exist, because positions are read from it and not
// computed here.
QList<TextRun> TextRuns(const QTextDocument& document) {
    QList<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // Where the layout's own coordinates start on the document.
        const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft() -
                               layout->boundingRect().topLeft();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Blank runs draw no letters, so there would be no contrast to measure.
            if (fragment.text().trimmed().isEmpty()) {
                continue;
            }
            // A fragment's position counts from the start of the document, the layout's from the
            // start of the block. In a block at 100, a fragment at 108 starts at 8.
            const int start = fragment.position() - block.position();
            const QTextLine line = layout->lineForTextPosition(start);
            // The run is cut at the end of its first line: a run of 40 characters starting at 5,
            // on a line that holds 0 to 30, ends at 30. Without the cut, its end would be looked
            // up on a line it does not stand on.
            const int end =
                std::min(start + fragment.length(), line.textStart() + line.textLength());
            const qreal left = line.cursorToX(start);
            const QRectF place(line.x() + left, line.y(), line.cursorToX(end) - left,
                               line.height());
            // toAlignedRect() rounds outwards, so no part of a letter at the edge is lost to the
            // rounding to whole pixels.
            runs.append({fragment.text().left(20), place.translated(origin).toAlignedRect()});
        }
    }
    return runs;
}

// Opening for writing truncates, so a file reused for the next page keeps nothing of a longer one
// before it. A short or failed write gives false, and the file is closed on return, before the
// viewer reads it.
bool Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A page whose body is the same element opened the given number of times inside itself.
QByteArray Nested(int depth, const QByteArray& open, const QByteArray& close) {
    // With depth 2, "<div>" and "</div>" the body is "<div><div>deep</div></div>". An empty close
    // leaves all the elements open.
    return "<html><body>" + open.repeated(depth) + "deep" + close.repeated(depth) +
           "</body></html>";
}

}  // namespace

// The tests share one temporary folder, one local server and one viewer. Qt Test runs the slots in
// the order declared, after initTestCase() has written the pages, and calls a slot ending in _data
// first to supply the rows of its namesake. Most tests open a document with ShowTopicFinder(),
// find the window among the application's top-level widgets and then drive its widgets by their
// object names. cleanup() follows each run, so no test may count on a window from the one before.
class HelpViewerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();
    void aMissingDocumentIsAFailure_data();
    void aMissingDocumentIsAFailure();
    void opensOnTheContentsBesideTheGame();
    void showingAgainRaisesTheSameWindowOnItsContents();
    void theSearchBoxFindsAWord();
    void aWordNotThereIsReported();
    void anIndexEntryLeadsToItsTopic();
    void releaseClosesTheViewer();
    void nothingIsLoadedFromOutsideTheDocumentsFolder();
    void linksLeadingOutsideAreNotFollowed();
    void imagesOutsideTheFolderAreNeverOpened();
    void onlyRasterPicturesAreDecoded_data();
    void onlyRasterPicturesAreDecoded();
    void hostileDocumentsAreRefused_data();
    void hostileDocumentsAreRefused();
    void aHostilePageIsNotFollowed();
    void theFuzzCorpusOpensAsTheLimitsSay();
    void theGameHelpHasEveryIndexTargetAndLink_data();
    void theGameHelpHasEveryIndexTargetAndLink();
    void theEnglishHelpIsSearchedAndIndexed();
    void theGameHelpReadsUnderAnyDesktopColours_data();
    void theGameHelpReadsUnderAnyDesktopColours();
    void theGameHelpCoversTheGame_data();
    void theGameHelpCoversTheGame();

  private:
    QString Fixture() const { return dir_.filePath(QStringLiteral("help/fixture.html")); }

    // Deleted with its content when the test object goes. The documents live in its "help"
    // subfolder, which leaves room beside it for files that lie outside the help's folder.
    QTemporaryDir dir_;
    // Connections are never accepted, so one that is made stays pending and can be noticed later.
    QTcpServer web_;
    HelpWindowViewer viewer_;
};

// A failing check here makes Qt Test skip all the tests, which could not work without these files.
void HelpViewerTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("help")));
    // A local server stands in for the web: the viewer must never connect to it.
    QVERIFY(web_.listen(QHostAddress::LocalHost));
    // listen() was given no port, so the system picked a free one. The address has to be put
    // together at run time and written into the page.
    const QByteArray web = "http://127.0.0.1:" + QByteArray::number(web_.serverPort());

    // The same picture is saved inside and outside the help folder. If one is shown and the other
    // refused, only the place can be the reason.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir_.filePath(QStringLiteral("help/inside.png"))));
    QVERIFY(picture.save(dir_.filePath(QStringLiteral("outside.png"))));
    QVERIFY(
        Write(dir_.filePath(QStringLiteral("help/second.html")), "<h1 id='s'>Second page</h1>"));
    QVERIFY(Write(dir_.filePath(QStringLiteral("outside.html")), "<h1>Outside</h1>"));

    // Many expected values below are counted from this text: the heading levels give the tree of
    // contents, the word "card" the search results, and the links under "Index" the index entries.
    // Changing a word or a heading here means going through those tests. Of the five index links,
    // "#nowhere" has no target and "second.html" is another document.
    QVERIFY(Write(
        Fixture(),
        "<html><head><title>Fixture help</title>"
        "<link rel='stylesheet' href='" +
            web +
            "/style.css'></head><body>"
            "<h1 id='top'>Fixture</h1><p>Opening words.</p>"
            "<h2 id='cards'>Cards</h2><p>A card fits one rank up or down. Cards, cards.</p>"
            "<h3 id='joker'>Joker</h3><p>The joker fits <a name='wild'></a>anything.</p>"
            "<h2 id='fouls'>Fouls</h2><p>A wrong card is a foul.</p>"
            "<p><img src='inside.png'><img src='../outside.png'><img src='" +
            web +
            "/remote.png'></p>"
            "<p><a href='" +
            web +
            "/page.html'>web</a> <a href='second.html'>second</a>"
            " <a href='../outside.html'>outside</a> <a href='https://127.0.0.1/'>secure</a></p>"
            "<h2 id='index'>Index</h2><p><a href='#fouls'>foul</a><br>"
            "<a href='#wild'>wild <b>card</b></a><br><a href='#cards'>rank</a><br>"
            "<a href='#nowhere'>lost</a><br><a href='second.html'>elsewhere</a></p>"
            "</body></html>"));
}

// Runs after every test and every data row, after a failed one too, since a failed check returns
// from the test before it can tidy up.
void HelpViewerTest::cleanup() {
    viewer_.Release(Fixture().toStdString());
    // The server never takes a connection off its queue, so this notices one made at any time
    // during the test, provided that the event loop has run since.
    QVERIFY(!web_.hasPendingConnections());
}

// The rows can use dir_ because Qt Test calls this only after initTestCase(). They differ in what
// is missing: the file, the folder around it, a file behind an existing path, and the name itself.
void HelpViewerTest::aMissingDocumentIsAFailure_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << dir_.filePath(QStringLiteral("help/nothing.html"));
    QTest::newRow("missing folder") << dir_.filePath(QStringLiteral("gone/zoruka.html"));
    QTest::newRow("a folder") << dir_.filePath(QStringLiteral("help"));
    QTest::newRow("empty name") << QString();
}

void HelpViewerTest::aMissingDocumentIsAFailure() {
    QFETCH(QString, path);
    QVERIFY(!viewer_.ShowTopicFinder(path.toStdString()));
    // A refusal must not leave an empty window behind either.
    QVERIFY(VisibleHelpWindow() == nullptr);
}

// A plain widget takes the part of the game. It has no child named "browser", so
// VisibleHelpWindow() does not mistake it for the help.
void HelpViewerTest::opensOnTheContentsBesideTheGame() {
    QWidget game;
    game.setWindowTitle(QStringLiteral("game"));
    game.show();
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QWidget* window = VisibleHelpWindow();
    QVERIFY(window != nullptr);
    // Without a parent and not modal, the help can stand beside the game while the player goes on
    // using the game's window.
    QVERIFY(window->parentWidget() == nullptr);
    QVERIFY(!window->isModal());
    QVERIFY(game.isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Fixture help"));

    auto* tabs = window->findChild<QTabWidget*>();
    // The caption is the Japanese source text, as no translation is installed in this test.
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("目次"));
    auto* contents = Part<QTreeWidget>(window, "contents");
    // The only h1 becomes the root, the three h2 its children, and the h3 "Joker" goes below
    // "Cards", the h2 before it.
    QCOMPARE(contents->topLevelItemCount(), 1);
    QTreeWidgetItem* top = contents->topLevelItem(0);
    QCOMPARE(top->text(0), QStringLiteral("Fixture"));
    QCOMPARE(top->childCount(), 3);
    QCOMPARE(top->child(0)->text(0), QStringLiteral("Cards"));
    QCOMPARE(top->child(0)->child(0)->text(0), QStringLiteral("Joker"));
    QCOMPARE(top->child(1)->text(0), QStringLiteral("Fouls"));
    QCOMPARE(top->child(2)->text(0), QStringLiteral("Index"));

    // A topic of the contents shows its heading.
    emit contents->itemActivated(top->child(1), 0);
    // The signal is emitted by hand because the gesture that activates an item, a single or a
    // double click, depends on the platform and its style.
    QCOMPARE(CursorBlock(window), QStringLiteral("Fouls"));
}

void HelpViewerTest::showingAgainRaisesTheSameWindowOnItsContents() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QWidget* first = VisibleHelpWindow();
    auto* tabs = first->findChild<QTabWidget*>();
    // Leaves the contents, so that the return to tab 0 below can only be the work of the second
    // call.
    tabs->setCurrentIndex(2);
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    // The same pointer, and not null: had a second window been opened, VisibleHelpWindow() would
    // have returned null.
    QCOMPARE(VisibleHelpWindow(), first);
    QCOMPARE(tabs->currentIndex(), 0);

    // Closed by the player, it opens again.
    first->close();
    QVERIFY(VisibleHelpWindow() == nullptr);
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    // Only visibility is asked for, so the test holds whether the viewer shows the closed window
    // again or builds another.
    QVERIFY(VisibleHelpWindow() != nullptr);
}

void HelpViewerTest::theSearchBoxFindsAWord() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QWidget* window = VisibleHelpWindow();
    auto* box = Part<QLineEdit>(window, "searchBox");
    // In capitals, while the page has only "Card" and "card", so a search that minds the case
    // would find nothing.
    box->setText(QStringLiteral("CARD"));
    QTest::mouseClick(Part<QPushButton>(window, "searchButton"), Qt::LeftButton);

    auto* results = Part<QListWidget>(window, "searchResults");
    QCOMPARE(results->count(), 3);  // case ignored; the index's "card" counts too
    // The number counts the hits in the topic, its heading included: "Cards", "A card", "Cards"
    // and "cards" make 4. The topics keep the order of the document, and "Joker", without a hit,
    // has no row.
    QCOMPARE(results->item(0)->text(), QStringLiteral("Cards (4)"));
    QCOMPARE(results->item(1)->text(), QStringLiteral("Fouls (1)"));
    QCOMPARE(results->item(2)->text(), QStringLiteral("Index (1)"));
    auto* page = Part<QTextBrowser>(window, "browser");
    // The search goes straight to the first hit, and the selection has the page's spelling, not
    // that of the search box. It lies in the heading, the first text of its topic.
    QCOMPARE(page->textCursor().selectedText(), QStringLiteral("Card"));
    QCOMPARE(page->textCursor().block().text(), QStringLiteral("Cards"));
    // Every hit on the page is highlighted at once, not only those of the current topic: 4 + 1 +
    // 1.
    QCOMPARE(page->extraSelections().size(), 6);

    // A result leads to the first hit within its topic. The heading "Fouls" does not contain the
    // word, so the hit is in the paragraph below it.
    emit results->itemActivated(results->item(1));
    QCOMPARE(page->textCursor().selectedText(), QStringLiteral("card"));
    QCOMPARE(page->textCursor().block().text(), QStringLiteral("A wrong card is a foul."));
}

void HelpViewerTest::aWordNotThereIsReported() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QWidget* window = VisibleHelpWindow();
    auto* box = Part<QLineEdit>(window, "searchBox");
    box->setText(QStringLiteral("いっせのせ"));
    // Return in the box has to start the search just as the button does.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(Part<QListWidget>(window, "searchResults")->count(), 0);
    QCOMPARE(Part<QLabel>(window, "searchReport")->text(),
             QStringLiteral("見つかりませんでした。"));
    // A search without a hit must leave no highlight on the page.
    QVERIFY(Part<QTextBrowser>(window, "browser")->extraSelections().isEmpty());
}

void HelpViewerTest::anIndexEntryLeadsToItsTopic() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QWidget* window = VisibleHelpWindow();
    auto* index = Part<QListWidget>(window, "index");
    // Links to no anchor of the document are left out.
    QCOMPARE(index->count(), 3);
    // The entries keep the order of the links. Sorted by name, "rank" would come before "wild
    // card".
    QCOMPARE(index->item(0)->text(), QStringLiteral("foul"));
    // The bold part makes this link two fragments of text with the same target; they have to be
    // joined into one entry.
    QCOMPARE(index->item(1)->text(), QStringLiteral("wild card"));
    QCOMPARE(index->item(2)->text(), QStringLiteral("rank"));

    emit index->itemActivated(index->item(0));
    QCOMPARE(CursorBlock(window), QStringLiteral("Fouls"));

    // Typing narrows the list; Return shows the first entry left.
    auto* filter = Part<QLineEdit>(window, "indexFilter");
    // Filtering hides rows without removing them, so the entries keep their numbers. Case is
    // ignored here as well.
    filter->setText(QStringLiteral("WILD"));
    QVERIFY(index->item(0)->isHidden());
    QVERIFY(!index->item(1)->isHidden());
    QVERIFY(index->item(2)->isHidden());
    // The first entry left is row 1. Taking row 0 without looking at what is hidden would lead to
    // "Fouls".
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(CursorBlock(window), QStringLiteral("The joker fits anything."));
    // The target "wild" sits in the middle of a paragraph, so the block alone does not prove the
    // place. The cursor must stand 15 characters into it, right after "The joker fits ".
    const QTextCursor cursor = Part<QTextBrowser>(window, "browser")->textCursor();
    QCOMPARE(cursor.position() - cursor.block().position(),
             QStringLiteral("The joker fits ").size());
}

void HelpViewerTest::releaseClosesTheViewer() {
    QVERIFY(viewer_.Release(Fixture().toStdString()));  // nothing open: still fine
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QVERIFY(VisibleHelpWindow() != nullptr);
    // The result must be true each time: before anything was opened, with the window open, and
    // again once it is closed.
    QVERIFY(viewer_.Release(Fixture().toStdString()));
    QVERIFY(VisibleHelpWindow() == nullptr);
    QVERIFY(viewer_.Release(Fixture().toStdString()));
}

void HelpViewerTest::nothingIsLoadedFromOutsideTheDocumentsFolder() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    auto* page = Part<QTextBrowser>(VisibleHelpWindow(), "browser");
    QTest::qWait(100);  // time for any connection to show

    const QString web = QStringLiteral("http://127.0.0.1:%1").arg(web_.serverPort());
    QTextDocument* document = page->document();
    // The page names this picture itself, and it lies beside the document. It shows that the
    // refusals that follow are not merely the result of nothing being loaded at all.
    QVERIFY(IsPicture(
        document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("inside.png")))));
    QVERIFY(!IsPicture(
        document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("../outside.png")))));
    QVERIFY(
        !IsPicture(document->resource(QTextDocument::ImageResource, QUrl(web + "/remote.png"))));

    // These are several ways of writing a place outside: a web address, a relative path that
    // climbs, an absolute file URL, and a path that first goes down. From the help folder,
    // "help/../../outside.png" enters "help", climbs two levels and ends at the same outside.png.
    const QUrl refused[] = {QUrl(web + "/remote.png"),
                            QUrl(web + "/style.css"),
                            QUrl(QStringLiteral("../outside.png")),
                            QUrl::fromLocalFile(dir_.filePath(QStringLiteral("outside.png"))),
                            QUrl(QStringLiteral("help/../../outside.png")),
                            QUrl(QStringLiteral("file:///etc/hostname"))};
    // Each address is tried in two ways: through the page's own loadResource(), and through the
    // document, which looks among the resources it already holds before it asks for the picture.
    for (const QUrl& url : refused) {
        QVERIFY2(!IsPicture(page->loadResource(QTextDocument::ImageResource, url)),
                 qPrintable(url.toString()));
        QVERIFY2(!IsPicture(document->resource(QTextDocument::ImageResource, url)),
                 qPrintable(url.toString()));
    }
    // The counterpart to the loop: a loader that refused everything would pass it but fail here.
    QVERIFY(IsPicture(
        page->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("inside.png")))));
    // Waits up to 50 ms while the server looks for a connection, so one that is late in arriving
    // is noticed too.
    QVERIFY(!web_.waitForNewConnection(50));
}

void HelpViewerTest::linksLeadingOutsideAreNotFollowed() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    auto* page = Part<QTextBrowser>(VisibleHelpWindow(), "browser");
    // Kept for comparison: after a refused link the page must still be at the very address it
    // started from.
    const QUrl start = page->source();
    const QString web = QStringLiteral("http://127.0.0.1:%1").arg(web_.serverPort());
    for (const QString& link :
         {web + "/page.html", QStringLiteral("https://127.0.0.1/"),
          QStringLiteral("../outside.html"), QStringLiteral("mailto:a@b.c")}) {
        // The signal a click on a link gives, sent without having to find the link on the screen.
        emit page->anchorClicked(QUrl(link));
        QCOMPARE(page->source(), start);
    }
    QVERIFY(!web_.waitForNewConnection(50));

    // Links within the document and to a page in the same folder still have to work; the relative
    // address is resolved against the current page.
    emit page->anchorClicked(QUrl(QStringLiteral("#fouls")));
    QCOMPARE(page->source().fragment(), QStringLiteral("fouls"));
    emit page->anchorClicked(QUrl(QStringLiteral("second.html")));
    QCOMPARE(page->source().fileName(), QStringLiteral("second.html"));
    // The address alone could change without the page being loaded, so its text is checked too.
    QVERIFY(page->toPlainText().contains(QStringLiteral("Second page")));
}

void HelpViewerTest::imagesOutsideTheFolderAreNeverOpened() {
    // Real images outside the help folder, named by an absolute path, by a path that climbs
    // out, and through a link inside the folder that points out; the machine's own files too.
    const QDir root(dir_.filePath(QStringLiteral("walled")));
    QVERIFY(root.mkpath(QStringLiteral("help")) && root.mkpath(QStringLiteral("outside")));
    const QString help = root.filePath(QStringLiteral("help"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    // Red outside and blue inside: the colours drawn on the page then tell where a picture came
    // from.
    QImage red(24, 24, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(24, 24, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // One file for each route the page or the drawing may take, so the name in the list of opened
    // files says which route led out.
    for (const char* name : {"absolute.png", "climbed.png", "linked.png", "background.png",
                             "notapicture.png", "drawn.png", "drawnclimbed.png"}) {
        QVERIFY(red.save(outside + QLatin1Char('/') + QLatin1String(name)));
    }
    QVERIFY(blue.save(help + QStringLiteral("/inside.png")));
    // A drawing inside the folder that names pictures outside it, as an SVG may.
    QVERIFY(Write(help + QStringLiteral("/drawing.svg"),
                  "<svg xmlns='http://www.w3.org/2000/svg' "
                  "xmlns:xlink='http://www.w3.org/1999/xlink' width='24' height='24'>"
                  "<rect width='24' height='24' fill='green'/><image href='" +
                      QFile::encodeName(outside) +
                      "/drawn.png' width='24' height='24'/>"
                      "<image xlink:href='../outside/drawnclimbed.png' width='24' height='24'/>"
                      "</svg>"));
    // It shares its name with a real picture in the outside folder. A search for the name in the
    // working directory would find that one when the loop below runs from there.
    QVERIFY(Write(help + QStringLiteral("/notapicture.png"), "words, not a picture"));
    QVERIFY(
        QFile::link(outside + QStringLiteral("/linked.png"), help + QStringLiteral("/link.png")));
    const QString page = help + QStringLiteral("/page.html");
    // The page tries every route at once, beside one picture it may show. The table's background
    // is there because it is loaded for a cell's format and not for an img element.
    QVERIFY(Write(page,
                  "<html><body><p><img src='inside.png'>"
                  "<img src='" +
                      QFile::encodeName(outside) +
                      "/absolute.png'>"
                      "<img src='../outside/climbed.png'><img src='link.png'>"
                      "<img src='notapicture.png'><img src='drawing.svg'>"
                      "<img src='/proc/self/environ'><img src='file:///proc/self/environ'>"
                      "</p><table background='" +
                      QFile::encodeName(outside) +
                      "/background.png' width='100' height='40'><tr><td></td></tr></table>"
                      "</body></html>"));

    // The watch begins only now, because writing the files above opened them too.
    OpenWatch watch;
    QVERIFY(watch.Watch(outside));
    // "/proc/self" in the page leads to the process that reads it, here the test itself, so the
    // file to watch is found under its process number.
    const QString environ =
        QStringLiteral("/proc/%1/environ").arg(QCoreApplication::applicationPid());
    QVERIFY(watch.Watch(environ));
    // A name the page cannot place is read from the working directory by Qt itself: from the
    // help folder the climbing path and the link reach the outside images, from the outside
    // folder the name of a file that is no picture does.
    const QString workingDir = QDir::currentPath();
    for (const QString& from : {help, outside}) {
        QVERIFY(QDir::setCurrent(from));
        QVERIFY(viewer_.ShowTopicFinder(page.toStdString()));
        auto* browser = Part<QTextBrowser>(VisibleHelpWindow(), "browser");
        QVERIFY(QTest::qWaitForWindowExposed(browser->window()));
        // Drawn before the watch is read: a picture loaded only when it is painted would otherwise
        // be missed.
        const QHash<QRgb, int> drawn = DrawnColours(browser);
        const QStringList opened = watch.Opened();
        // Released within the loop, so the second round opens the page afresh from the other
        // working directory.
        viewer_.Release(page.toStdString());
        // Set back before the checks below, since a failing one returns from the test and would
        // leave the later tests in the wrong folder.
        QVERIFY(QDir::setCurrent(workingDir));

        QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QLatin1Char(' '))));
        // The inside image shows whole; nothing stands where the refused ones are, not even
        // the symbol of a missing picture.
        QCOMPARE(drawn.value(QColor(Qt::blue).rgb()), 24 * 24);
        // One colour in all, so not a single red pixel from outside nor a green one from the
        // drawing.
        QCOMPARE(drawn.size(), 1);
    }

    // The watch does see an opening.
    QFile check(outside + QStringLiteral("/absolute.png"));
    QVERIFY(check.open(QIODevice::ReadOnly));
    // The earlier calls emptied the queue, so this opening must be the only one. Without this
    // check, a watch that never reports anything would pass the test too.
    QCOMPARE(watch.Opened(), QStringList{outside + QStringLiteral("/absolute.png")});
}

void HelpViewerTest::onlyRasterPicturesAreDecoded_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");  // what QImage writes it in; empty: bytes below
    // The GIF's length, 35, is given because its data holds zero bytes, at which a plain C string
    // would end.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");
    // One opaque pixel of a GIF, which Qt cannot write.
    const QByteArray gif(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\xff\xff\xff,"
        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
        35);
    QTest::newRow("PNG") << "p.png" << QByteArray("png") << QByteArray() << true;
    QTest::newRow("JPEG") << "p.jpg" << QByteArray("jpeg") << QByteArray() << true;
    QTest::newRow("BMP") << "p.bmp" << QByteArray("bmp") << QByteArray() << true;
    QTest::newRow("GIF") << "p.gif" << QByteArray() << gif << true;
    QTest::newRow("SVG") << "p.svg" << QByteArray()
                         << QByteArray(
                                "<svg xmlns='http://www.w3.org/2000/svg' width='4' "
                                "height='4'><rect width='4' height='4'/></svg>")
                         << false;
    // The name promises a PNG, the content is a drawing: this row fails if the choice rests on the
    // file's suffix.
    QTest::newRow("SVG named as PNG")
        << "svg.png" << QByteArray()
        << QByteArray(
               "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
               "<rect width='4' height='4'/></svg>")
        << false;
    QTest::newRow("XPM") << "p.xpm" << QByteArray("xpm") << QByteArray() << false;
    QTest::newRow("icon") << "p.ico" << QByteArray("ico") << QByteArray() << false;
}

// Pictures are decoded only from the raster formats a page shows; a drawing format, or any
// other a plugin of Qt may read, shows nothing, whatever its name.
void HelpViewerTest::onlyRasterPicturesAreDecoded() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    // Saved in the help folder, so the place cannot be the reason for a refusal, only the format.
    const QString path = dir_.filePath(QStringLiteral("help/") + name);
    // Rows without a format carry finished bytes, which are written as they stand; for the others
    // QImage encodes a small red square.
    if (format.isEmpty()) {
        QVERIFY(Write(path, bytes));
    } else {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path, format.constData()));
    }
    // Qt itself decodes every one of them (its SVG plugin is installed, tools/common.sh), so
    // a refusal is the help's own.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!QImage::fromData(file.readAll()).isNull());
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    auto* page = Part<QTextBrowser>(VisibleHelpWindow(), "browser");
    // The name is relative and is resolved against the fixture, which lies in the same folder.
    QCOMPARE(IsPicture(page->loadResource(QTextDocument::ImageResource, QUrl(name))), shown);
}

void HelpViewerTest::hostileDocumentsAreRefused_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("shown");
    const QByteArray table = "<table><tr><td>";
    const QByteArray tableEnd = "</td></tr></table>";
    // Opened and never closed. The rows below put text before it that could lead a simple search
    // for tags astray, such as an unpaired quote or a text area.
    const QByteArray deepTables = table.repeated(300);
    // Pages that would freeze the game for seconds or minutes, or overflow its stack.
    QTest::newRow("300 nested tables") << Nested(300, table, tableEnd) << false;
    QTest::newRow("3,000 nested tables") << Nested(3000, table, tableEnd) << false;
    QTest::newRow("100,000 nested blocks") << Nested(100000, "<div>", "</div>") << false;
    QTest::newRow("100,000 nested blocks, never closed")
        << Nested(100000, "<blockquote>", "") << false;
    QTest::newRow("3,000 tables with a blank after '<'")
        << QByteArray("< table>").repeated(3000) << false;
    // However the markup is written, the depth is judged on what Qt read.
    QTest::newRow("blanks after '<'") << Nested(300, "< table>< tr>< td>", "") << false;
    QTest::newRow("new lines after '<'") << Nested(300, "<\ntable><\ntr><\ntd>", "") << false;
    QTest::newRow("inside a text area") << "<textarea>" + deepTables << false;
    QTest::newRow("after a stray quote") << "<b title=x\">" + deepTables << false;
    QTest::newRow("after a declaration holding a quote") << "<!x \">" + deepTables << false;
    QTest::newRow("cells inside bold") << Nested(300, "<b><td><table><tr><td>", "") << false;
    // A ">" inside a quoted value does not end the tag. 60 levels are far above the 8 that are
    // accepted further down.
    QTest::newRow("deep in capitals, with '>' in values")
        << Nested(60, "<TABLE title='a > b' class=\"x>\"><TR><TD>", "</TD></TR></TABLE>") << false;
    // Pages of a few tags whose lengths, cells or words take the layout minutes.
    QTest::newRow("a huge cell padding")
        << QByteArray("<table cellpadding=2000000000><tr><td>x</td></tr></table>") << false;
    QTest::newRow("a huge cell spacing")
        << QByteArray("<table cellspacing=99999999><tr><td>x</td></tr></table>") << false;
    QTest::newRow("a huge table width")
        << QByteArray("<table width=90000000><tr><td>x</table>") << false;
    QTest::newRow("a huge picture")
        << QByteArray("<img src='x.png' width=100000 height=100000>") << false;
    QTest::newRow("a huge margin")
        << QByteArray("<p style='margin-left: 50000000px'>x</p>") << false;
    QTest::newRow("a huge font") << QByteArray("<p style='font-size: 90000pt'>x</p>") << false;
    // 240 cells of 20,000 columns each ask for 4,800,000 columns, though the page has few tags.
    QTest::newRow("wide spans") << "<table><tr>" +
                                       QByteArray("<td colspan=20000>x</td>").repeated(240) +
                                       "</tr></table>"
                                << false;
    QTest::newRow("spans in capitals, with leading zeros")
        << "<table><tr>" + QByteArray("<TD COLSPAN='000020000'>x</td>").repeated(240) +
               "</tr></table>"
        << false;
    // Only 1,360 cells are written, but the widest row sets the width of the whole table: 681 rows
    // by 680 columns is a grid of 463,080 places.
    QTest::newRow("rows beside a row of many cells")
        << "<table>" + QByteArray("<tr><td>x").repeated(680) + "<tr>" +
               QByteArray("<td>x").repeated(680) + "</table>"
        << false;
    // 29 cells and the one that holds the next table make 30 in each, 240 in all. A single table
    // of 500 cells is accepted below, and so are 8 nested tables of one cell: it is the two
    // together that are refused.
    QTest::newRow("8 nested tables of 30 cells")
        << Nested(8, "<table><tr>" + QByteArray("<td>x</td>").repeated(29) + "<td>",
                  "</td></tr></table>")
        << false;
    // 50 rows of 20 cells; the accepted counterpart below has 25 such rows.
    QTest::newRow("a table of 1,000 cells")
        << "<table>" + ("<tr>" + QByteArray("<td>x").repeated(20)).repeated(50) + "</table>"
        << false;
    // The reference &#100; stands for the letter d, so the last row holds 200 cells whose tags do
    // not contain the text "<td".
    QTest::newRow("a cell's tag written with a reference")
        << "<table>" + QByteArray("<tr><td>x").repeated(200) + "<tr>" +
               QByteArray("<t&#100;>x").repeated(200) + "</table>"
        << false;
    QTest::newRow("10,000 cells")
        << "<table>" + ("<tr>" + QByteArray("<td>x</td>").repeated(100) + "</tr>").repeated(100)
        << false;
    QTest::newRow("a 1.9 MB word") << "<p>" + QByteArray(1900000, 'w') << false;
    // One letter more than the accepted word of 256 further down; the two rows pin the limit from
    // both sides.
    QTest::newRow("a word of 257 letters") << "<p>" + QByteArray(257, 'w') << false;
    // The two bytes are the combining acute accent in UTF-8. One mark less is accepted below.
    QTest::newRow("a letter with 31 combining marks")
        << "<p>e" + QByteArray("\xCC\x81").repeated(31) << false;
    QTest::newRow("300 pictures")
        << QByteArray("<img src='data:image/png;base64,iVBORw0KGgo='>").repeated(300) << false;
    // Nothing in it is unusual but the amount: 40 bytes repeated 130,000 times are 5.2 million.
    QTest::newRow("5 MB of plain paragraphs")
        << "<html><body>" + QByteArray("<p>A card fits one rank up or down.</p>\n").repeated(130000)
        << false;
    // What stays within the limits opens: nesting up to the limit, siblings, lengths and words
    // a help page uses, and a long paragraph of Japanese, which may break between any letters.
    QTest::newRow("8 nested tables") << Nested(8, table, tableEnd) << true;
    QTest::newRow("a cell spanning 100 columns")
        << QByteArray("<table><tr><td colspan=100>x</td></tr><tr><td>y</td></tr></table>") << true;
    QTest::newRow("a table of 500 cells")
        << "<table>" + ("<tr>" + QByteArray("<td>x").repeated(20)).repeated(25) + "</table>"
        << true;
    // One level above the accepted 8, so the pair of rows fixes the limit exactly.
    QTest::newRow("9 nested tables") << Nested(9, table, tableEnd) << false;
    // Plain blocks may nest much deeper than tables; the refused rows above use 100,000.
    QTest::newRow("200 nested blocks") << Nested(200, "<div>", "</div>") << true;
    // A new paragraph or list item ends the open one before it, so 250 repetitions are siblings
    // and do not add to the depth.
    QTest::newRow("paragraphs and items left open")
        << "<html><body>" +
               QByteArray("<p>open <br><img src='x.png'/><ul><li>one<li>two</ul>").repeated(250)
        << true;
    // The 1,000 tags stand in a comment and the ">" in a style sheet, so neither is an element of
    // the page.
    QTest::newRow("markup in comments and styles")
        << "<html><head><style>p > b { color: red }</style></head><body><!-- " +
               QByteArray("<div>").repeated(1000) + " --><p>text</p></body></html>"
        << true;
    QTest::newRow("lengths a page uses")
        << QByteArray(
               "<table width='100%' cellpadding=6 cellspacing=2 border=1><tr>"
               "<td colspan=3 style='padding: 12px'><img src='x.png' width=640 "
               "height=400></td></tr></table><p style='margin-left: 40px; font-size: "
               "18pt'>text</p>")
        << true;
    QTest::newRow("a letter with 30 marks, a word of 256 letters")
        << "<p>e" + QByteArray("\xCC\x81").repeated(30) + " " + QByteArray(256, 'w') << true;
    // Seven characters repeated 2,000 times make 14,000 without a blank, far more than the 256
    // letters allowed to a word. The limit on words must not apply where a line may break between
    // the letters.
    QTest::newRow("a long Japanese paragraph")
        << "<p>" + QByteArray(
                       "\xE3\x82\xAB\xE3\x83\xBC\xE3\x83\x89\xE3\x82\x92\xE5\x87\xBA\xE3\x81\x99"
                       "\xE3\x80\x82")
                       .repeated(2000)
        << true;
}

void HelpViewerTest::hostileDocumentsAreRefused() {
    QFETCH(QByteArray, page);
    QFETCH(bool, shown);
    // All rows write to the same file, one after the other.
    const QString path = dir_.filePath(QStringLiteral("help/hostile.html"));
    QVERIFY(Write(path, page));
    QCOMPARE(viewer_.ShowTopicFinder(path.toStdString()), shown);
    if (shown) {
        // Laid out and drawn: what a refusal spares the game is this.
        QWidget* window = VisibleHelpWindow();
        QVERIFY(window != nullptr);
        QVERIFY(!Part<QTextBrowser>(window, "browser")->viewport()->grab().isNull());
    } else {
        QVERIFY(VisibleHelpWindow() == nullptr);
    }
    // Released by the path it was opened with, while cleanup() passes the fixture's.
    viewer_.Release(path.toStdString());
}

void HelpViewerTest::aHostilePageIsNotFollowed() {
    // Here the deep page is reached by a link from a page already open, so the limits must hold on
    // that way too and not only when the viewer is opened.
    QVERIFY(Write(dir_.filePath(QStringLiteral("help/deep.html")),
                  Nested(3000, "<table><tr><td>", "</td></tr></table>")));
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    auto* page = Part<QTextBrowser>(VisibleHelpWindow(), "browser");
    const QUrl start = page->source();
    emit page->anchorClicked(QUrl(QStringLiteral("deep.html")));
    QCOMPARE(page->source(), start);
    // The fixture's text is still there: the refused page neither replaced it nor left the window
    // empty.
    QVERIFY(page->toPlainText().contains(QStringLiteral("Opening words.")));
}

// Each page of the fuzzer's corpus (its crashers included) is checked without harm, an
// accepted one is laid out, and the help shows exactly the pages the check accepts.
void HelpViewerTest::theFuzzCorpusOpensAsTheLimitsSay() {
    const QDir corpus(QStringLiteral(ZORUKA_HELP_CORPUS_DIR));
    const QStringList names = corpus.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    // Counted to show at the end that the corpus has accepted and refused pages; with one kind
    // alone the comparison would prove little.
    int accepted = 0;
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The limits are checked on the text PageText() makes from the file's bytes, while the
        // browser below gets the file itself. The two must come to the same verdict.
        const QString page = PageText(bytes);
        const bool within = HelpPageWithinLimits(page);
        if (within) {
            ++accepted;
            QVERIFY2(LayOutHelpPage(page) > 0, qPrintable(name));
        }
        const QString path = dir_.filePath(QStringLiteral("help/corpus.html"));
        QVERIFY(Write(path, bytes));
        // A new browser for each page, so nothing of one page can affect the verdict on the next.
        HelpBrowser browser;
        QVERIFY2(browser.OpenDocument(path) == within, qPrintable(name));
    }
    // The corpus holds pages on both sides of the limits.
    QVERIFY(accepted > 0 && accepted < names.size());
}

void HelpViewerTest::theGameHelpHasEveryIndexTargetAndLink_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("title");
    QTest::newRow("Japanese") << GameHelp << QStringLiteral("ゾルカ あそびかた");
    QTest::newRow("English") << EnglishHelp << QStringLiteral("Zoruka: How to Play");
}

void HelpViewerTest::theGameHelpHasEveryIndexTargetAndLink() {
    QFETCH(QString, document);
    QFETCH(QString, title);
    QVERIFY(viewer_.ShowTopicFinder(document.toStdString()));
    QWidget* window = VisibleHelpWindow();
    const QTextDocument* page = Part<QTextBrowser>(window, "browser")->document();

    // Makes sure the loop had links to check, since a document without any would pass it unseen.
    int links = 0;
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty()) {
                ++links;
                // A link must have the form "#name", so the help never points outside itself;
                // mid(1) drops the "#" before the anchor is looked up.
                QVERIFY2(href.startsWith('#') && FindAnchor(*page, href.mid(1)) >= 0,
                         qPrintable(href));
            }
        }
    }
    QVERIFY(links > 0);

    // Every link of the index section becomes an index entry.
    const QList<HelpTopic> topics = FindTopics(*page);
    const int indexStart = FindAnchor(*page, QStringLiteral("index"));
    int indexLinks = 0;
    // Counts from the index heading to the end of the document, so the index has to remain the
    // last section: links placed after it would be counted as well.
    for (QTextBlock block = page->findBlock(indexStart); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // This counts fragments, not links. A link in two formats, like the fixture's "wild
            // card", would count twice here but give one entry, so each link of the index must
            // keep to a single format.
            indexLinks += it.fragment().charFormat().anchorHref().isEmpty() ? 0 : 1;
        }
    }
    QVERIFY(indexLinks >= 30);
    QCOMPARE(Part<QListWidget>(window, "index")->count(), indexLinks);
    QCOMPARE(Part<QTreeWidget>(window, "contents")->topLevelItemCount(), 1);
    QCOMPARE(topics.first().Title, title);
}

void HelpViewerTest::theEnglishHelpIsSearchedAndIndexed() {
    QVERIFY(viewer_.ShowTopicFinder(EnglishHelp.toStdString()));
    QWidget* window = VisibleHelpWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Zoruka Help"));

    auto* box = Part<QLineEdit>(window, "searchBox");
    box->setText(QStringLiteral("joker"));
    QTest::keyClick(box, Qt::Key_Return);
    auto* results = Part<QListWidget>(window, "searchResults");
    QVERIFY(results->count() >= 3);
    // The text ends at the bracket because the number of hits is left open; the help can be
    // reworded without touching the test as long as this topic stays the first with a hit.
    QVERIFY(results->item(0)->text().startsWith(QStringLiteral("Starting and ending a game (")));
    QCOMPARE(Part<QTextBrowser>(window, "browser")->textCursor().selectedText().toLower(),
             QStringLiteral("joker"));

    auto* filter = Part<QLineEdit>(window, "indexFilter");
    filter->setText(QStringLiteral("flip key"));
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(CursorBlock(window), QStringLiteral("Flip key"));
}

void HelpViewerTest::theGameHelpReadsUnderAnyDesktopColours_data() {
    testing::AddDesktopColourRows();
}

void HelpViewerTest::theGameHelpReadsUnderAnyDesktopColours() {
    QFETCH(bool, dark);
    // Set before the viewer opens, so the page is built under these colours, and held in a named
    // object for the rest of the test.
    const testing::ApplicationPalette palette(testing::DesktopPalette(dark));
    QVERIFY(viewer_.ShowTopicFinder(GameHelp.toStdString()));
    auto* page = Part<QTextBrowser>(VisibleHelpWindow(), "browser");
    QVERIFY(QTest::qWaitForWindowExposed(page->window()));

    // Every run of text in one format, in headings, paragraphs, links and table cells,
    // sampled on its first line, on a screen that shows the whole height of that line.
    const QTextDocument* document = page->document();
    QScrollBar* scroll = page->verticalScrollBar();
    const QRect screen = page->viewport()->rect();
    // Taken once, as the places are relative to the document and do not move when the page
    // scrolls.
    QList<TextRun> runs = TextRuns(*document);
    int sampled = 0;
    double lowest = 22;  // above any contrast
    QString worst;
    // Steps of half a screen, so a line cut by one edge is whole in a later picture. On a screen
    // 400 high, a line from 390 to 410 is cut at first, but stands at 190 to 210 after one step.
    for (int top = 0;; top += screen.height() / 2) {
        scroll->setValue(top);
        const QImage picture = page->viewport()->grab().toImage();
        for (TextRun& run : runs) {
            // Uses the scroll bar's own value and not top, because setValue() stops at the maximum
            // while top may have gone past it.
            const QRect place = run.Place.translated(0, -scroll->value()).intersected(screen);
            // Only the height must be whole. A run that reaches beyond the side of the screen is
            // measured on the part that can be seen.
            if (run.Sampled || place.height() != run.Place.height()) {
                continue;
            }
            run.Sampled = true;
            ++sampled;
            const double contrast = testing::TextContrast(picture, place);
            if (contrast < lowest) {
                lowest = contrast;
                worst = run.Text;
            }
        }
        // At the maximum the end of the document has been drawn. A page that fits the screen has
        // the maximum 0 and ends after one round.
        if (scroll->value() >= scroll->maximum()) {
            break;
        }
    }
    qInfo().noquote() << QStringLiteral("%1 runs of text, lowest contrast %2:1, of \"%3\"")
                             .arg(runs.size())
                             .arg(lowest, 0, 'f', 2)
                             .arg(worst);
    // Every run must have been measured. A line taller than half a screen could slip between two
    // steps, and the lowest contrast would then say nothing about it.
    QCOMPARE(sampled, runs.size());
    QVERIFY2(lowest >= ReadableContrast, qPrintable(worst));
}

void HelpViewerTest::theGameHelpCoversTheGame_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("text");
    // The captions as the game shows them in each language, so that the help and the
    // catalogue cannot drift apart.
    QTranslator english;
    // The translator is loaded but not installed, so it serves for looking up captions here and
    // the application itself stays in Japanese.
    QVERIFY(english.load(QStringLiteral(":/translations/zoruka_en.qm")));
    for (const Caption& caption : Captions) {
        const QString japanese = AsWritten(QString::fromUtf8(caption.Japanese));
        QTest::addRow("Japanese %s", qPrintable(japanese)) << GameHelp << japanese;
        // Looked up with the "&" still in place, since that is part of the key; the translation's
        // own "&" is removed afterwards.
        const QString translated = AsWritten(english.translate(caption.Context, caption.Japanese));
        // translate() gives an empty string for a caption the catalogue lacks. Every text contains
        // the empty string, so the row would pass without this check.
        QVERIFY2(!translated.isEmpty(), caption.Japanese);
        QTest::addRow("English %s", qPrintable(translated)) << EnglishHelp << translated;
    }
    // The timings' names, the default keys and timings and the shortcuts, in both.
    for (const char* text :
         {"Paso", "Open", "Foul", "Lock", "1000", "3000", "Return", "Ctrl+S", "Ctrl+T", "Ctrl+E"}) {
        // These words are spelt alike in both languages, so each gives two rows.
        QTest::addRow("Japanese %s", text) << GameHelp << QString::fromUtf8(text);
        QTest::addRow("English %s", text) << EnglishHelp << QString::fromUtf8(text);
    }
    // The terms of play, and the Japanese document's English summary.
    for (const char* text : {"お手つき", "いっせのせ", "English"}) {
        QTest::addRow("Japanese %s", text) << GameHelp << QString::fromUtf8(text);
    }
    for (const char* text : {"foul", "flip", "stuck", "countdown"}) {
        QTest::addRow("English %s", text) << EnglishHelp << QString::fromUtf8(text);
    }
}

void HelpViewerTest::theGameHelpCoversTheGame() {
    QFETCH(QString, document);
    QFETCH(QString, text);
    QVERIFY(viewer_.ShowTopicFinder(document.toStdString()));
    auto* page = Part<QTextBrowser>(VisibleHelpWindow(), "browser");
    // Compared with the text as shown and not with the HTML, so bold letters or a link within a
    // caption do no harm. The case must match, as contains() minds it by default.
    QVERIFY(page->toPlainText().contains(text));
}

}  // namespace zoruka

// Makes the main function with a QApplication, which the widgets need, and runs the class. As the
// class with Q_OBJECT is defined in a source file, its generated moc code has to be included after
// it.
QTEST_MAIN(zoruka::HelpViewerTest)
#include "help_viewer_test.moc"
