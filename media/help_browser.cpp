#include "media/help_browser.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

#include "media/help_page_limits.h"

namespace zoruka {

namespace {

// Room left above a place scrolled to the top, so its heading does not touch the edge.
constexpr int LeadAbove = 8;

// Bytes beyond the most characters a page may hold, in any encoding.
constexpr qint64 MaxPageBytes = qint64{8} * 1024 * 1024;

// The raster formats a help picture may be in. Any other decoder Qt has may reach beyond the
// picture's bytes: an SVG drawing loads the files its <image> elements name, from anywhere.
const QByteArrayList PictureFormats = {"png", "jpeg", "gif", "bmp"};
// Larger pictures are no help pictures, and each takes its size in memory once decoded.
constexpr int MaxPictureSide = 4096;

// The text of a page that can be shown safely, as it will be shown; nothing for any other.
// Markdown pages are refused: Qt's reading of them alone takes tens of seconds for some pages
// of a few kilobytes, and the help is written in HTML.
std::optional<QString> ReadPage(const QString& path) {
    if (path.endsWith(QLatin1String(".md")) || path.endsWith(QLatin1String(".mkd")) ||
        path.endsWith(QLatin1String(".markdown"))) {
        return std::nullopt;
    }
    QFile file(path);
    if (file.size() > MaxPageBytes || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.read(MaxPageBytes + 1);
    if (bytes.size() > MaxPageBytes) {
        return std::nullopt;
    }
    QString page = PageText(bytes);
    if (!HelpPageWithinLimits(page)) {
        return std::nullopt;
    }
    return page;
}

// The picture in the bytes, decoded only from one of the raster formats; a null one otherwise.
QImage DecodePicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (!PictureFormats.contains(format)) {
        return {};
    }
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide) {
        return {};
    }
    return reader.read();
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
        // The page is shown from the very text that was checked.
        const std::optional<QString> page =
            type == QTextDocument::HtmlResource ? ReadPage(allowed.toLocalFile()) : std::nullopt;
        pageRefused_ = !page;
        return page ? QVariant(*page) : Refused(type);
    }
    QVariant loaded = QTextBrowser::loadResource(type, allowed);
    if (type != QTextDocument::ImageResource) {
        return loaded;
    }
    // A file of the folder that is no picture is refused like one outside it.
    const QImage image = DecodePicture(loaded.toByteArray());
    return image.isNull() ? Refused(type) : QVariant(image);
}

QVariant HelpBrowser::Refused(int type) {
    // For a null answer the document would read the file itself, and for an image it cannot
    // show, Qt loads the image by its raw name from the working directory: a refused image is
    // a valid one of a single clear pixel, which shows nothing.
    if (type == QTextDocument::ImageResource) {
        return ClearPicture();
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
