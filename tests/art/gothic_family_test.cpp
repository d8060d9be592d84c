// The board's gothic face is the first of its faces installed, under a Japanese locale as under
// any other, also on a machine whose sans-serif face is another: there the font list names the
// face in Japanese, and a face missed there would letter the board in the sans-serif face, with
// the pictures made at build time drawn again at start. Run once per locale (tests/art's
// CMakeLists.txt), on a fontconfig setup whose sans-serif face is DejaVu Sans.

#include <QtTest>

#include "art/board_fonts.h"

namespace zoruka {

class GothicFamilyTest : public QObject {
    Q_OBJECT

  private slots:
    void isTheInstalledGothicFace() { QCOMPARE(GothicFamily(), QStringLiteral("IPAGothic")); }
};

}  // namespace zoruka

QTEST_MAIN(zoruka::GothicFamilyTest)
#include "gothic_family_test.moc"
