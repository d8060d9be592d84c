#pragma once
// Lays a help page out as the help window does, for the fuzzer and the test that replays its
// corpus.

#include <QString>

namespace zoruka {

// The height of the laid-out page, in pixels, at the width of the help window's page.
qreal LayOutHelpPage(const QString& html);

}  // namespace zoruka
