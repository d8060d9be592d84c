#pragma once
// Where the game's windows open: the board window, the About box and every dialog.

class QWidget;

namespace zoruka {

// Moves a top-level window so that its frame sits in the middle of the screen it is on. Top
// and left are half the differences between the screen's and the frame's heights and widths,
// but never above or left of the screen, so that on a screen too small for the window its
// title bar and menus stay in reach. The frame is known only once the window is shown; before
// that the window's own size stands for it.
void CentreOnScreen(QWidget& window);

}  // namespace zoruka
