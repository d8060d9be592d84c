#pragma once
// The limits of a help page. Qt reads and lays out a page on the game's thread, while a match
// may run, in time that grows with the number of its elements times their depth, with its
// tables' cells, its lengths and its longest unbroken words: beyond these limits a page would
// freeze the game for seconds or overflow the stack, so it is refused before it is laid out.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextDocument>

namespace zoruka {

// A picture of one clear pixel, which shows nothing.
QImage ClearPicture();

// A document that opens nothing: every picture it asks for is a clear pixel and every other
// resource is empty, so that reading a page into it to check it reads no other file.
class DetachedDocument final : public QTextDocument {
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// The text of a page's bytes: decoded as their byte order mark or the page's <meta> charset
// say, otherwise as UTF-8.
QString PageText(const QByteArray& bytes);

// Whether the markup is small enough for Qt to read in good time: at most a fixed number of
// characters, and of tags, where every '<' that does not start a closing tag counts as one,
// wherever it stands (in a comment, a value or a script alike), so that no way of writing a
// page can hide a deep one from the count; tables whose grid of cells, counted on the
// markup, is small, no span above a hundred, and no letter written as a character reference.
bool MarkupWithinLimits(const QString& html);

// Whether the document Qt read from a page can be laid out in good time, judged on what Qt read:
// how deep its tables nest, how many cells they hold, its lengths (margins, paddings, spacings,
// borders, widths, heights, indents and font sizes), its longest run of text without a place to
// break the line, its longest run of combining marks, and its number of pictures.
bool DocumentWithinLimits(const QTextDocument& document);

// Both checks on the text of an HTML page, read into a DetachedDocument of its own.
bool HelpPageWithinLimits(const QString& html);

}  // namespace zoruka
