#include "media/help_page_limits.h"

#include <QImage>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextFrame>
#include <QTextLength>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace zoruka {

namespace {

// Qt's reading of a page costs its elements times their depth: 2,000 nested tables took 0.44 s,
// 10,000 nested blocks 1.4 s and 100,000 over three minutes. At this many tags even a page that
// is one chain of elements is read in a few hundredths of a second; the game's own help pages
// hold some 400.
constexpr qsizetype MaxPageCharacters = qsizetype{2} * 1024 * 1024;
constexpr int MaxTags = 2048;

// Tables make Qt's reading slow too: it makes every cell of a table's grid of rows and
// columns, so a few hundred rows beside a row of a few hundred cells take it seconds, and so do
// cells spanning many columns: 240 cells spanning 20,000 columns each took 15 s and 1.2 GB.
// Counted on the markup, a grid is at most all the page's rows (with one more for each table,
// for cells outside any row) and spanned rows by all its cells and spanned columns: a grid of
// this many took Qt a tenth of a second to read; the game's own help pages count some 3,000.
constexpr qsizetype MaxGrid = 32768;
constexpr int MaxSpan = 100;

// Laying out a table inside another doubles the time of laying it out.
constexpr int MaxTableNesting = 8;
// Cells of all tables together, each laid out as a page of its own, and each counted twice for
// every table it stands in: a table of 1,024 cells takes about a tenth of a second.
constexpr qsizetype MaxCells = 1024;
// Margins, paddings, spacings, borders, widths, heights and indents in pixels: many times the
// help window's width, and far below the sizes that take the layout minutes.
constexpr qreal MaxLength = 4096;
constexpr qreal MaxPercent = 100;
constexpr int MaxIndentLevels = 16;
constexpr qreal MaxFontSize = 200;
// A run of text with no place to break the line is measured again for each place tried.
constexpr qsizetype MaxUnbrokenRun = 256;
// The longest run of combining marks on one character that Unicode's stream-safe text allows.
constexpr int MaxMarksInARow = 30;
constexpr int MaxPictures = 256;

bool LengthFits(qreal length) {
    return std::isfinite(length) && std::abs(length) <= MaxLength;
}

bool LengthFits(const QTextLength& length) {
    switch (length.type()) {
        case QTextLength::FixedLength:
            return LengthFits(length.rawValue());
        case QTextLength::PercentageLength:
            return std::isfinite(length.rawValue()) && std::abs(length.rawValue()) <= MaxPercent;
        case QTextLength::VariableLength:
            return true;
    }
    return false;
}

bool FrameFits(const QTextFrameFormat& format) {
    return LengthFits(format.border()) && LengthFits(format.leftMargin()) &&
           LengthFits(format.rightMargin()) && LengthFits(format.topMargin()) &&
           LengthFits(format.bottomMargin()) && LengthFits(format.padding()) &&
           LengthFits(format.width()) && LengthFits(format.height());
}

bool TableFits(const QTextTable& table) {
    const QTextTableFormat format = table.format();
    if (!LengthFits(format.cellSpacing()) || !LengthFits(format.cellPadding())) {
        return false;
    }
    const QList<QTextLength> widths = format.columnWidthConstraints();
    if (!std::all_of(widths.begin(), widths.end(),
                     [](const QTextLength& width) { return LengthFits(width); })) {
        return false;
    }
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCellFormat cell =
                table.cellAt(row, column).format().toTableCellFormat();
            if (!LengthFits(cell.leftPadding()) || !LengthFits(cell.rightPadding()) ||
                !LengthFits(cell.topPadding()) || !LengthFits(cell.bottomPadding())) {
                return false;
            }
        }
    }
    return true;
}

// The frames (the tables among them) nest no deeper than tables may, hold few enough cells in
// all, counted by their depth, and have lengths that fit. Walked without recursion, since the depth
// is what is judged.
bool FramesFit(const QTextDocument& document) {
    std::vector<std::pair<QTextFrame*, int>> toVisit{{document.rootFrame(), 0}};
    qsizetype cells = 0;
    while (!toVisit.empty()) {
        const auto [frame, depth] = toVisit.back();
        toVisit.pop_back();
        if (depth > MaxTableNesting || !FrameFits(frame->frameFormat())) {
            return false;
        }
        if (const auto* table = qobject_cast<const QTextTable*>(frame)) {
            const qsizetype tableCells = qsizetype{table->rows()} * table->columns();
            cells += tableCells > MaxCells ? MaxCells + 1 : tableCells << (depth - 1);
            if (cells > MaxCells || !TableFits(*table)) {
                return false;
            }
        }
        for (QTextFrame* child : frame->childFrames()) {
            toVisit.emplace_back(child, depth + 1);
        }
    }
    return true;
}

bool BlockFormatFits(const QTextBlockFormat& format) {
    const bool lineHeightFits = format.lineHeightType() == QTextBlockFormat::SingleHeight ||
                                (format.lineHeightType() == QTextBlockFormat::ProportionalHeight
                                     ? std::isfinite(format.lineHeight()) &&
                                           std::abs(format.lineHeight()) <= 10 * MaxPercent
                                     : LengthFits(format.lineHeight()));
    return lineHeightFits && LengthFits(format.leftMargin()) && LengthFits(format.rightMargin()) &&
           LengthFits(format.topMargin()) && LengthFits(format.bottomMargin()) &&
           LengthFits(format.textIndent()) && format.indent() <= MaxIndentLevels;
}

bool CharFormatFits(const QTextCharFormat& format) {
    const qreal letterSpacing = format.fontLetterSpacing();
    const bool letterSpacingFits =
        format.fontLetterSpacingType() == QFont::PercentageSpacing
            ? std::isfinite(letterSpacing) && std::abs(letterSpacing) <= 10 * MaxPercent
            : LengthFits(letterSpacing);
    const qreal pointSize = format.fontPointSize();
    const int pixelSize = format.intProperty(QTextFormat::FontPixelSize);
    if (!letterSpacingFits || !LengthFits(format.fontWordSpacing()) || !std::isfinite(pointSize) ||
        std::abs(pointSize) > MaxFontSize || std::abs(pixelSize) > MaxFontSize) {
        return false;
    }
    if (format.isImageFormat()) {
        const QTextImageFormat image = format.toImageFormat();
        return LengthFits(image.width()) && LengthFits(image.height());
    }
    return true;
}

bool IsMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// The text has a place to break the line at least every MaxUnbrokenRun characters, and no
// character carries more than MaxMarksInARow combining marks.
bool TextFits(const QString& text) {
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    for (qsizetype at = lines.toNextBoundary(); at != -1; at = lines.toNextBoundary()) {
        if (at - last > MaxUnbrokenRun) {
            return false;
        }
        last = at;
    }
    int marks = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        char32_t c = text[at].unicode();
        if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[at], text[at + 1]);
            ++at;
        }
        marks = IsMark(c) ? marks + 1 : 0;
        if (marks > MaxMarksInARow) {
            return false;
        }
    }
    return true;
}

bool BlocksFit(const QTextDocument& document) {
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (!BlockFormatFits(block.blockFormat()) || !CharFormatFits(block.charFormat()) ||
            (list != nullptr && list->format().indent() > MaxIndentLevels) ||
            !TextFits(block.text())) {
            return false;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            pictures += format.isImageFormat() ? it.fragment().length() : 0;
            if (pictures > MaxPictures || !CharFormatFits(format)) {
                return false;
            }
        }
    }
    return true;
}

// The name of the tag whose '<' is at `at`, as Qt reads it: after any blanks, up to a blank,
// '>', '/', '<' or '=', in small letters.
QString TagName(const QString& html, qsizetype at) {
    qsizetype start = at + 1;
    while (start < html.size() && html[start].isSpace()) {
        ++start;
    }
    qsizetype end = start;
    while (end < html.size() && !html[end].isSpace() && !QStringView(u"></=").contains(html[end])) {
        ++end;
    }
    return html.mid(start, end - start).toLower();
}

// The value written after each "colspan" or "rowspan", in any case and wherever it stands: the
// first run of digits after the name, up to the end of its tag. Nothing when one is above
// MaxSpan.
std::optional<qsizetype> SpanSum(const QString& html, QLatin1String name) {
    qsizetype sum = 0;
    for (qsizetype at = html.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        qsizetype digit = at + name.size();
        while (digit < html.size() && !html[digit].isDigit() && html[digit] != QLatin1Char('>')) {
            ++digit;
        }
        while (digit < html.size() && html[digit] == QLatin1Char('0')) {
            ++digit;
        }
        qsizetype end = digit;
        while (end < html.size() && html[end].isDigit()) {
            ++end;
        }
        // Longer than the limit's own digits is larger than the limit.
        const int span = end - digit > 3 ? MaxSpan + 1 : html.mid(digit, end - digit).toInt();
        if (span > MaxSpan) {
            return std::nullopt;
        }
        sum += span;
    }
    return sum;
}

// Qt reads a character reference anywhere in a tag, its name included: one standing for a
// letter or a digit could hide a table's tag or a span from the counts, and no page needs one.
bool NoLetterWrittenAsReference(const QString& html) {
    for (qsizetype at = html.indexOf(QLatin1String("&#")); at >= 0;
         at = html.indexOf(QLatin1String("&#"), at + 1)) {
        qsizetype digit = at + 2;
        const bool hex = digit < html.size() &&
                         (html[digit] == QLatin1Char('x') || html[digit] == QLatin1Char('X'));
        digit += hex ? 1 : 0;
        char32_t code = 0;
        for (; digit < html.size() && code <= 0x10FFFF; ++digit) {
            const int value = QStringView(u"0123456789abcdef").indexOf(html[digit].toLower());
            if (value < 0 || value >= (hex ? 16 : 10)) {
                break;
            }
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(value);
        }
        if (code < 128 && QChar(code).isLetterOrNumber()) {
            return false;
        }
    }
    return true;
}

}  // namespace

QImage ClearPicture() {
    QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    return clear;
}

QVariant DetachedDocument::loadResource(int type, const QUrl& /*name*/) {
    return type == QTextDocument::ImageResource ? QVariant(ClearPicture()) : QVariant(QByteArray());
}

QString PageText(const QByteArray& bytes) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid()) {
        decoder = QStringDecoder(QStringDecoder::Utf8);
    }
    return decoder.decode(bytes);
}

bool MarkupWithinLimits(const QString& html) {
    if (html.size() > MaxPageCharacters || !NoLetterWrittenAsReference(html)) {
        return false;
    }
    const std::optional<qsizetype> spannedColumns = SpanSum(html, QLatin1String("colspan"));
    const std::optional<qsizetype> spannedRows = SpanSum(html, QLatin1String("rowspan"));
    if (!spannedColumns || !spannedRows) {
        return false;
    }
    int tags = 0;
    qsizetype rows = 0;
    qsizetype cells = 0;
    for (qsizetype at = html.indexOf(QLatin1Char('<')); at >= 0;
         at = html.indexOf(QLatin1Char('<'), at + 1)) {
        const QString name = TagName(html, at);
        if (name.isEmpty() && at + 1 < html.size() && html[at + 1] == QLatin1Char('/')) {
            continue;  // a closing tag
        }
        if (++tags > MaxTags) {
            return false;
        }
        rows += name == QLatin1String("tr") || name == QLatin1String("table") ? 1 : 0;
        cells += name == QLatin1String("td") || name == QLatin1String("th") ? 1 : 0;
    }
    return (rows + *spannedRows) * (cells + *spannedColumns) <= MaxGrid;
}

bool DocumentWithinLimits(const QTextDocument& document) {
    return FramesFit(document) && BlocksFit(document);
}

bool HelpPageWithinLimits(const QString& html) {
    if (!MarkupWithinLimits(html)) {
        return false;
    }
    DetachedDocument document;
    document.setHtml(html);
    return DocumentWithinLimits(document);
}

}  // namespace zoruka
