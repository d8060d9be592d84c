/*
 * Moves a window by half the room its frame leaves on the screen's full geometry, so space taken
 * by taskbars counts as room too.
 */
#include "window/centring.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zoruka {

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

}  // namespace zoruka
