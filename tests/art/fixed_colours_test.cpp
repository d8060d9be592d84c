// Text colours chosen for a fixed background, and the contrast they are judged by.

#include <QtTest>

#include "art/fixed_colours.h"

namespace zoruka {

// Covers ContrastRatio on its own, then WithFixedBackground, which has to pick a readable text
// colour for a given background.
class FixedColoursTest : public QObject {
    Q_OBJECT

  private slots:
    void contrastFollowsTheGuidelines_data();
    void contrastFollowsTheGuidelines();
    void textIsKeptWhereItReadsAndReplacedWhereNot_data();
    void textIsKeptWhereItReadsAndReplacedWhereNot();
};

void FixedColoursTest::contrastFollowsTheGuidelines_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("contrast");
    // The ratio is (lighter + 0.05) / (darker + 0.05) of the luminances: 1.05 / 0.05 = 21. The
    // next row swaps the colours, as their order must not matter.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("equal") << QColor(0x22, 0x20, 0x20) << QColor(0x22, 0x20, 0x20) << 1.0;
    // The guidelines' own examples: the lightest grey that reads on white, and its neighbour.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    // Pure blue has a luminance of 0.0722, so 1.05 / 0.1222 gives 8.59.
    QTest::newRow("pure blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
}

void FixedColoursTest::contrastFollowsTheGuidelines() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, contrast);
    // The table holds two decimals, so half a unit of the last one is allowed.
    QVERIFY2(qAbs(ContrastRatio(a, b) - contrast) < 0.005,
             qPrintable(QString::number(ContrastRatio(a, b))));
}

void FixedColoursTest::textIsKeptWhereItReadsAndReplacedWhereNot_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("black on white, kept")
        << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::black);
    // The contrast here is about 9, far above what reading needs, so the desktop's own colour is
    // kept.
    QTest::newRow("dark grey on grey, kept")
        << QColor(0x20, 0x20, 0x20) << QColor(192, 192, 192) << QColor(0x20, 0x20, 0x20);
    QTest::newRow("white on white, black")
        << QColor(Qt::white) << QColor(Qt::white) << QColor(Qt::black);
    // White on this grey has a contrast of only about 1.8, so it is replaced by black.
    QTest::newRow("white on grey, black")
        << QColor(Qt::white) << QColor(192, 192, 192) << QColor(Qt::black);
    // Black reaches about 1.3 here and white about 16, so the replacement must depend on the
    // background.
    QTest::newRow("black on near black, white")
        << QColor(Qt::black) << QColor(0x22, 0x20, 0x20) << QColor(Qt::white);
}

void FixedColoursTest::textIsKeptWhereItReadsAndReplacedWhereNot() {
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(QColor, shown);
    QPalette desktop;
    desktop.setColor(QPalette::WindowText, text);
    const QColor disabled(0x80, 0x80, 0x80);
    // Set after the call above, which sets the colour for every group and would overwrite this
    // one.
    desktop.setColor(QPalette::Disabled, QPalette::WindowText, disabled);

    const QPalette fixed = WithFixedBackground(desktop, background);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(fixed.color(group, QPalette::Window), background);
    }
    QCOMPARE(fixed.color(QPalette::Active, QPalette::WindowText), shown);
    QCOMPARE(fixed.color(QPalette::Inactive, QPalette::WindowText), shown);
    // Disabled text keeps the desktop's grey whatever the background, so it still looks disabled.
    QCOMPARE(fixed.color(QPalette::Disabled, QPalette::WindowText), disabled);
}

}  // namespace zoruka

QTEST_MAIN(zoruka::FixedColoursTest)
#include "fixed_colours_test.moc"
