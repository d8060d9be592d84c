/*
 * Draws the whole group box without the widget style: two offset rectangles, then a patch of
 * background over their top edge, then the title on that patch.
 */
#include "dialogs/frame_box.h"

#include <QPainter>

namespace zoruka {

namespace {

constexpr int CaptionLeft = 8;
constexpr int CaptionPadding = 2;
const QColor Shadow(128, 128, 128);
const QColor Highlight(255, 255, 255);

}  // namespace

FrameBox::FrameBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void FrameBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int lineTop = metrics.height() / 2;
    // drawRect puts its right line one pixel past the rectangle's width: in a widget 100 wide the
    // dark line falls on column 98 and the light one on 99, the last.
    const QRect outline = rect().adjusted(0, lineTop, -2, -2);
    // Etched: a dark line with a light one just below and right of it.
    painter.setPen(Highlight);
    painter.drawRect(outline.translated(1, 1));
    painter.setPen(Shadow);
    painter.drawRect(outline);

    const QRect caption(CaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * CaptionPadding,
                        metrics.height());
    painter.fillRect(caption, palette().window());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
}

}  // namespace zoruka
