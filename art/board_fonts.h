#pragma once
// The board's Japanese gothic face for the hand counts and the Start button.

#include <QFont>
#include <QString>

namespace zoruka {

// The first installed of MS Gothic, IPAGothic and Noto Sans CJK JP; the toolkit's default
// sans-serif face when none is.
QString GothicFamily();

QFont GothicFont(int points);

}  // namespace zoruka
