#include "media/help_browser.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace zoruka {

namespace {

// Room left above a place scrolled to the top, so its heading does not touch the edge.
constexpr int LeadAbove = 8;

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
    setSource(QUrl::fromLocalFile(info.canonicalFilePath()));
    return true;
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
        // Empty rather than null: for a null answer the document would read a local file
        // itself.
        return QByteArray();
    }
    return QTextBrowser::loadResource(type, allowed);
}

void HelpBrowser::FollowLink(const QUrl& link) {
    // Always absolute, so that the page's own relative references still resolve after it.
    const QUrl allowed = Allowed(link);
    if (!allowed.isEmpty()) {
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
