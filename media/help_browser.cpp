#include "media/help_browser.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>
#include <string_view>

#include "media/help_document.h"

namespace zoruka {

namespace {

// Room left above a place scrolled to the top, so its heading does not touch the edge.
constexpr int LeadAbove = 8;

// Qt reads and lays out a page on the game's thread, in time that grows with its size and its
// nesting: beyond these, a page freezes the game for seconds, or overflows the stack. Each
// table inside another doubles the time of laying it out.
constexpr qint64 MaxPageBytes = qint64{2} * 1024 * 1024;
constexpr int MaxNesting = 50;
constexpr int MaxTableNesting = 8;

// The bytes of a page that can be shown safely; nothing for any other.
std::optional<QByteArray> ReadPage(const QString& path) {
    QFile file(path);
    if (file.size() > MaxPageBytes || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray page = file.read(MaxPageBytes + 1);
    if (page.size() > MaxPageBytes ||
        !NestsWithin(std::string_view(page.constData(), static_cast<std::size_t>(page.size())),
                     MaxNesting, MaxTableNesting)) {
        return std::nullopt;
    }
    return page;
}

bool IsPage(int type) {
    return type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource;
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
}

bool HelpBrowser::OpenDocument(const QString& path) {
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    folder_ = info.canonicalPath();
    pageRefused_ = false;
    setSource(QUrl::fromLocalFile(info.canonicalFilePath()));
    return !pageRefused_;
}

void HelpBrowser::ShowPosition(int position) {
    QTextCursor cursor(document());
    cursor.setPosition(position);
    setTextCursor(cursor);
    const QTextBlock block = document()->findBlock(position);
    const QRectF place = document()->documentLayout()->blockBoundingRect(block);
    verticalScrollBar()->setValue(static_cast<int>(place.top()) - LeadAbove);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl allowed = Allowed(name);
    if (allowed.isEmpty()) {
        return Refused(type);
    }
    if (IsPage(type)) {
        // The page is shown from the very bytes that were checked.
        const std::optional<QByteArray> page = ReadPage(allowed.toLocalFile());
        pageRefused_ = !page;
        return page ? *page : Refused(type);
    }
    QVariant loaded = QTextBrowser::loadResource(type, allowed);
    if (type != QTextDocument::ImageResource) {
        return loaded;
    }
    // A file of the folder that is no picture is refused like one outside it.
    const QImage image = QImage::fromData(loaded.toByteArray());
    return image.isNull() ? Refused(type) : QVariant(image);
}

QVariant HelpBrowser::Refused(int type) {
    // For a null answer the document would read the file itself, and for an image it cannot
    // show, Qt loads the image by its raw name from the working directory: a refused image is
    // a valid one of a single clear pixel, which shows nothing.
    if (type == QTextDocument::ImageResource) {
        QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return clear;
    }
    if (IsPage(type)) {
        return QStringLiteral(" ");  // blank: an empty page Qt reports as a missing document
    }
    return QByteArray();
}

void HelpBrowser::FollowLink(const QUrl& link) {
    // Always absolute, so that the page's own relative references still resolve after it.
    const QUrl allowed = Allowed(link);
    if (allowed.isEmpty()) {
        return;
    }
    // Another page is checked before the one shown is left for it.
    const bool samePage =
        allowed.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment);
    if (samePage || ReadPage(allowed.toLocalFile())) {
        setSource(allowed);
    }
}

QUrl HelpBrowser::Allowed(const QUrl& reference) const {
    if (folder_.isEmpty()) {
        return {};
    }
    const QUrl url = reference.isRelative() ? source().resolved(reference) : reference;
    if (!url.isLocalFile()) {
        return {};
    }
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (!file.startsWith(folder_ + QLatin1Char('/'))) {
        return {};
    }
    QUrl local = QUrl::fromLocalFile(file);
    local.setFragment(url.fragment());
    return local;
}

}  // namespace zoruka
