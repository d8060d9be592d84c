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

// Laying out a table inside another doubles the time of laying it out.
constexpr int MaxTableNesting = 8;
// Cells of all tables together, each laid out as a page of its own.
constexpr qsizetype MaxCells = 4096;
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
// all and have lengths that fit. Walked without recursion, since the depth is what is judged.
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
            cells += qsizetype{table->rows()} * table->columns();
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

}  // namespace

QVariant DetachedDocument::loadResource(int type, const QUrl& /*name*/) {
    if (type == QTextDocument::ImageResource) {
        QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return clear;
    }
    return QByteArray();
}

QString PageText(const QByteArray& bytes) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid()) {
        decoder = QStringDecoder(QStringDecoder::Utf8);
    }
    return decoder.decode(bytes);
}

bool MarkupWithinLimits(const QString& html) {
    if (html.size() > MaxPageCharacters) {
        return false;
    }
    int tags = 0;
    for (qsizetype at = html.indexOf(QLatin1Char('<')); at >= 0;
         at = html.indexOf(QLatin1Char('<'), at + 1)) {
        // Qt reads blanks between '<' and the tag's name.
        qsizetype next = at + 1;
        while (next < html.size() && html[next].isSpace()) {
            ++next;
        }
        if ((next == html.size() || html[next] != QLatin1Char('/')) && ++tags > MaxTags) {
            return false;
        }
    }
    return true;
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
