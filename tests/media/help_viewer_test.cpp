// The help viewer on small documents made here and on the game's own help document.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>
#include <string>

#include "media/help_document.h"
#include "media/help_viewer.h"

namespace zoruka {
namespace {

const QString GameHelp = QStringLiteral(ZORUKA_ASSET_DIR "/zoruka.html");

// The viewer's window: the one visible top-level window with a help page in it.
QWidget* VisibleHelpWindow() {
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

template <typename T>
T* Part(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

// The heading of the block the page's cursor is in.
QString CursorBlock(QWidget* window) {
    return Part<QTextBrowser>(window, "browser")->textCursor().block().text();
}

// Whether a loaded resource is a picture that can be shown.
bool IsPicture(const QVariant& resource) {
    switch (resource.userType()) {
        case QMetaType::QPixmap:
            return !resource.value<QPixmap>().isNull();
        case QMetaType::QImage:
            return !resource.value<QImage>().isNull();
        case QMetaType::QByteArray:
            return !QImage::fromData(resource.toByteArray()).isNull();
        default:
            return false;
    }
}

bool Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace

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
    void theGameHelpHasEveryIndexTargetAndLink();
    void theGameHelpCoversTheGame_data();
    void theGameHelpCoversTheGame();

  private:
    QString Fixture() const { return dir_.filePath(QStringLiteral("help/fixture.html")); }

    QTemporaryDir dir_;
    QTcpServer web_;
    HelpWindowViewer viewer_;
};

void HelpViewerTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("help")));
    // A local server stands in for the web: the viewer must never connect to it.
    QVERIFY(web_.listen(QHostAddress::LocalHost));
    const QByteArray web = "http://127.0.0.1:" + QByteArray::number(web_.serverPort());

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir_.filePath(QStringLiteral("help/inside.png"))));
    QVERIFY(picture.save(dir_.filePath(QStringLiteral("outside.png"))));
    QVERIFY(
        Write(dir_.filePath(QStringLiteral("help/second.html")), "<h1 id='s'>Second page</h1>"));
    QVERIFY(Write(dir_.filePath(QStringLiteral("outside.html")), "<h1>Outside</h1>"));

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

void HelpViewerTest::cleanup() {
    viewer_.Release(Fixture().toStdString());
    QVERIFY(!web_.hasPendingConnections());
}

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
    QVERIFY(VisibleHelpWindow() == nullptr);
}

void HelpViewerTest::opensOnTheContentsBesideTheGame() {
    QWidget game;
    game.setWindowTitle(QStringLiteral("game"));
    game.show();
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QWidget* window = VisibleHelpWindow();
    QVERIFY(window != nullptr);
    QVERIFY(window->parentWidget() == nullptr);
    QVERIFY(!window->isModal());
    QVERIFY(game.isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Fixture help"));

    auto* tabs = window->findChild<QTabWidget*>();
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("目次"));
    auto* contents = Part<QTreeWidget>(window, "contents");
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
    QCOMPARE(CursorBlock(window), QStringLiteral("Fouls"));
}

void HelpViewerTest::showingAgainRaisesTheSameWindowOnItsContents() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QWidget* first = VisibleHelpWindow();
    auto* tabs = first->findChild<QTabWidget*>();
    tabs->setCurrentIndex(2);
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QCOMPARE(VisibleHelpWindow(), first);
    QCOMPARE(tabs->currentIndex(), 0);

    // Closed by the player, it opens again.
    first->close();
    QVERIFY(VisibleHelpWindow() == nullptr);
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QVERIFY(VisibleHelpWindow() != nullptr);
}

void HelpViewerTest::theSearchBoxFindsAWord() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QWidget* window = VisibleHelpWindow();
    auto* box = Part<QLineEdit>(window, "searchBox");
    box->setText(QStringLiteral("CARD"));
    QTest::mouseClick(Part<QPushButton>(window, "searchButton"), Qt::LeftButton);

    auto* results = Part<QListWidget>(window, "searchResults");
    QCOMPARE(results->count(), 3);  // case ignored; the index's "card" counts too
    QCOMPARE(results->item(0)->text(), QStringLiteral("Cards (4)"));
    QCOMPARE(results->item(1)->text(), QStringLiteral("Fouls (1)"));
    QCOMPARE(results->item(2)->text(), QStringLiteral("Index (1)"));
    auto* page = Part<QTextBrowser>(window, "browser");
    QCOMPARE(page->textCursor().selectedText(), QStringLiteral("Card"));
    QCOMPARE(page->textCursor().block().text(), QStringLiteral("Cards"));
    QCOMPARE(page->extraSelections().size(), 6);

    emit results->itemActivated(results->item(1));
    QCOMPARE(page->textCursor().selectedText(), QStringLiteral("card"));
    QCOMPARE(page->textCursor().block().text(), QStringLiteral("A wrong card is a foul."));
}

void HelpViewerTest::aWordNotThereIsReported() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QWidget* window = VisibleHelpWindow();
    auto* box = Part<QLineEdit>(window, "searchBox");
    box->setText(QStringLiteral("いっせのせ"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(Part<QListWidget>(window, "searchResults")->count(), 0);
    QCOMPARE(Part<QLabel>(window, "searchReport")->text(),
             QStringLiteral("見つかりませんでした。"));
    QVERIFY(Part<QTextBrowser>(window, "browser")->extraSelections().isEmpty());
}

void HelpViewerTest::anIndexEntryLeadsToItsTopic() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QWidget* window = VisibleHelpWindow();
    auto* index = Part<QListWidget>(window, "index");
    // Links to no anchor of the document are left out.
    QCOMPARE(index->count(), 3);
    QCOMPARE(index->item(0)->text(), QStringLiteral("foul"));
    QCOMPARE(index->item(1)->text(), QStringLiteral("wild card"));
    QCOMPARE(index->item(2)->text(), QStringLiteral("rank"));

    emit index->itemActivated(index->item(0));
    QCOMPARE(CursorBlock(window), QStringLiteral("Fouls"));

    // Typing narrows the list; Return shows the first entry left.
    auto* filter = Part<QLineEdit>(window, "indexFilter");
    filter->setText(QStringLiteral("WILD"));
    QVERIFY(index->item(0)->isHidden());
    QVERIFY(!index->item(1)->isHidden());
    QVERIFY(index->item(2)->isHidden());
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(CursorBlock(window), QStringLiteral("The joker fits anything."));
    const QTextCursor cursor = Part<QTextBrowser>(window, "browser")->textCursor();
    QCOMPARE(cursor.position() - cursor.block().position(),
             QStringLiteral("The joker fits ").size());
}

void HelpViewerTest::releaseClosesTheViewer() {
    QVERIFY(viewer_.Release(Fixture().toStdString()));  // nothing open: still fine
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    QVERIFY(VisibleHelpWindow() != nullptr);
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
    QVERIFY(IsPicture(
        document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("inside.png")))));
    QVERIFY(!IsPicture(
        document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("../outside.png")))));
    QVERIFY(
        !IsPicture(document->resource(QTextDocument::ImageResource, QUrl(web + "/remote.png"))));

    const QUrl refused[] = {QUrl(web + "/remote.png"),
                            QUrl(web + "/style.css"),
                            QUrl(QStringLiteral("../outside.png")),
                            QUrl::fromLocalFile(dir_.filePath(QStringLiteral("outside.png"))),
                            QUrl(QStringLiteral("help/../../outside.png")),
                            QUrl(QStringLiteral("file:///etc/hostname"))};
    for (const QUrl& url : refused) {
        QVERIFY2(!IsPicture(page->loadResource(QTextDocument::ImageResource, url)),
                 qPrintable(url.toString()));
        QVERIFY2(!IsPicture(document->resource(QTextDocument::ImageResource, url)),
                 qPrintable(url.toString()));
    }
    QVERIFY(IsPicture(
        page->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("inside.png")))));
    QVERIFY(!web_.waitForNewConnection(50));
}

void HelpViewerTest::linksLeadingOutsideAreNotFollowed() {
    QVERIFY(viewer_.ShowTopicFinder(Fixture().toStdString()));
    auto* page = Part<QTextBrowser>(VisibleHelpWindow(), "browser");
    const QUrl start = page->source();
    const QString web = QStringLiteral("http://127.0.0.1:%1").arg(web_.serverPort());
    for (const QString& link :
         {web + "/page.html", QStringLiteral("https://127.0.0.1/"),
          QStringLiteral("../outside.html"), QStringLiteral("mailto:a@b.c")}) {
        emit page->anchorClicked(QUrl(link));
        QCOMPARE(page->source(), start);
    }
    QVERIFY(!web_.waitForNewConnection(50));

    emit page->anchorClicked(QUrl(QStringLiteral("#fouls")));
    QCOMPARE(page->source().fragment(), QStringLiteral("fouls"));
    emit page->anchorClicked(QUrl(QStringLiteral("second.html")));
    QCOMPARE(page->source().fileName(), QStringLiteral("second.html"));
    QVERIFY(page->toPlainText().contains(QStringLiteral("Second page")));
}

void HelpViewerTest::theGameHelpHasEveryIndexTargetAndLink() {
    QVERIFY(viewer_.ShowTopicFinder(GameHelp.toStdString()));
    QWidget* window = VisibleHelpWindow();
    const QTextDocument* document = Part<QTextBrowser>(window, "browser")->document();

    int links = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty()) {
                ++links;
                QVERIFY2(href.startsWith('#') && FindAnchor(*document, href.mid(1)) >= 0,
                         qPrintable(href));
            }
        }
    }
    QVERIFY(links > 0);

    // Every link of the index section becomes an index entry.
    const QList<HelpTopic> topics = FindTopics(*document);
    const int indexStart = FindAnchor(*document, QStringLiteral("index"));
    int indexLinks = 0;
    for (QTextBlock block = document->findBlock(indexStart); block.isValid();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            indexLinks += it.fragment().charFormat().anchorHref().isEmpty() ? 0 : 1;
        }
    }
    QVERIFY(indexLinks >= 30);
    QCOMPARE(Part<QListWidget>(window, "index")->count(), indexLinks);
    QCOMPARE(Part<QTreeWidget>(window, "contents")->topLevelItemCount(), 1);
    QCOMPARE(topics.first().Title, QStringLiteral("ゾルカ あそびかた"));
}

void HelpViewerTest::theGameHelpCoversTheGame_data() {
    QTest::addColumn<QString>("text");
    // The captions as the game shows them, the default keys and timings, the terms.
    for (const char* text : {"サウンドを使う",
                             "お手つきを音で知らせる",
                             "手札の残り枚数を表示する",
                             "右クリックで右の台札を出す",
                             "ジョーカも使う",
                             "ＡとＫは連続する",
                             "場札も全て出す",
                             "マウスのお手つきを許す",
                             "キーボードで遊ぶ",
                             "マウスで遊ぶ",
                             "パソコンが相手",
                             "キーの割り当て",
                             "いっせのせキー",
                             "ルール ＆ セットアップ",
                             "ＯＫ",
                             "キャンセル",
                             "オプション",
                             "せってい(O)",
                             "タイマ",
                             "Paso",
                             "Open",
                             "Foul",
                             "Lock",
                             "1000",
                             "3000",
                             "はじめて",
                             "まあまあ",
                             "すごいよ",
                             "スコア",
                             "勝率",
                             "クリア",
                             "お手つき",
                             "いっせのせ",
                             "Return",
                             "Ctrl+S",
                             "Ctrl+T",
                             "Ctrl+E",
                             "サウンド・エラー",
                             "引分け",
                             "English"}) {
        QTest::newRow(text) << QString::fromUtf8(text);
    }
}

void HelpViewerTest::theGameHelpCoversTheGame() {
    QFETCH(QString, text);
    QVERIFY(viewer_.ShowTopicFinder(GameHelp.toStdString()));
    auto* page = Part<QTextBrowser>(VisibleHelpWindow(), "browser");
    QVERIFY(page->toPlainText().contains(text));
}

}  // namespace zoruka

QTEST_MAIN(zoruka::HelpViewerTest)
#include "help_viewer_test.moc"
