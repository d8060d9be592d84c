#include "media/fuzz/help_page_layout.h"

#include <QAbstractTextDocumentLayout>

#include "media/help_page_limits.h"

namespace zoruka {

namespace {

// The page's width in the help window as it opens.
constexpr qreal PageWidth = 560;

}  // namespace

qreal LayOutHelpPage(const QString& html) {
    DetachedDocument document;
    document.setTextWidth(PageWidth);
    document.setHtml(html);
    return document.documentLayout()->documentSize().height();
}

}  // namespace zoruka
