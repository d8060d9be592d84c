#include "dialogs/icon_image.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "art/board_pictures.h"

namespace zoruka {

IconImage::IconImage(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void IconImage::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    DrawProgramIcon(painter, width());
    // The focus shows as the style's focus frame round the picture.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void IconImage::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own key; Return and Enter press the picture too, rather than a
    // dialog's default button.
    if (!event->isAutoRepeat() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace zoruka
