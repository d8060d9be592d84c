#include "dialogs/icon_image.h"

#include <QMouseEvent>
#include <QPainter>

#include "art/board_pictures.h"

namespace zoruka {

void IconImage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    DrawProgramIcon(painter, width());
}

void IconImage::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void IconImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit Clicked();
    }
}

}  // namespace zoruka
