#pragma once
// Colours for a window that fixes its own background: text that reads on it whatever the
// desktop's colour scheme.

#include <QColor>
#include <QPalette>

namespace zoruka {

// The contrast at which text reads well, by the web's accessibility guidelines.
inline constexpr double ReadableContrast = 4.5;

// The contrast of two colours from their relative luminance, as those guidelines define it:
// 1 for two equal colours up to 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// `palette` with `background` as its window colour and, for the active and inactive window,
// a window text colour that reads on it: the palette's own where it does, otherwise black or
// white, whichever reads better. Disabled text is left as the palette has it.
QPalette WithFixedBackground(QPalette palette, const QColor& background);

// `wanted`, moved towards black or white (whichever reads better on the background) as far as
// it must to read there.
QColor ReadableOn(const QColor& wanted, const QColor& background);

// `palette` with greyed-out controls that still read: a disabled button, box or list is drawn
// on the window's colour, whatever the desktop's scheme, and its text, like the window text of
// a disabled control, is `greyed` where that reads on the window, otherwise as near to it as
// reads.
QPalette WithReadableGreyedText(QPalette palette, const QColor& greyed);

}  // namespace zoruka
