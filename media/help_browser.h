#pragma once
// The page of the help viewer: shows the help document and what lies beside it, nothing else.

#include <QString>
#include <QTextBrowser>

namespace zoruka {

// Loads only local files in the document's own folder: no remote images, style sheets or
// pages, and no files elsewhere on the machine, and pictures only in raster formats. Links
// leading anywhere else, the web included, are not followed, nor those to a page beyond the
// limits of a help page (media/help_page_limits.h) or to a Markdown page.
class HelpBrowser final : public QTextBrowser {
  public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // False, with nothing shown, when the file is missing or cannot be read, or is beyond the
    // limits of a help page, which could not be shown without freezing the game.
    bool OpenDocument(const QString& path);
    // Puts the cursor at a position of the document and scrolls it to the top of the page.
    void ShowPosition(int position);

    QVariant loadResource(int type, const QUrl& name) override;

  private:
    // What a refused resource is answered with: an image that shows nothing, a blank page, or
    // no text.
    static QVariant Refused(int type);
    void FollowLink(const QUrl& link);
    // The absolute local address of a reference from the document, or an empty one when the
    // reference leads outside the document's folder.
    QUrl Allowed(const QUrl& reference) const;

    QString folder_;            // canonical, no trailing slash
    bool pageRefused_ = false;  // whether the last page asked for was refused
};

}  // namespace zoruka
