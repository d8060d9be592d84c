// The network status in the menu bar's corner, in both languages and (in the _scale2 run) at
// device pixel ratio 2: laid out again whenever its text changes, so that the whole text shows
// right of the menus; where the window leaves it too little room, it stays off the menus and
// is cut at its end, with the whole text as its tooltip. Its accessible name is always the
// whole text. Pictures of the menu bar after each change are written to the folder
// ZORUKA_CORNER_SHOTS, to look at.

#include <QAccessible>
#include <QDir>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <optional>

#include "app/interface_translators.h"
#include "tests/support/window_fakes.h"
#include "window/network_status.h"

namespace zoruka {

class NetworkStatusCornerTest : public QObject {
    Q_OBJECT

  private slots:
    void theWholeTextShowsOrItsStartWithTheRestAsTooltip_data();
    void theWholeTextShowsOrItsStartWithTheRestAsTooltip();
};

void NetworkStatusCornerTest::theWholeTextShowsOrItsStartWithTheRestAsTooltip_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("windowWidth");  // 0: as the board at 100 % makes it
    QTest::newRow("Japanese, at 100 %") << false << 0;
    QTest::newRow("English, at 100 %") << true << 0;
    QTest::newRow("Japanese, a narrow window") << false << 330;
    QTest::newRow("English, a narrow window") << true << 360;
}

void NetworkStatusCornerTest::theWholeTextShowsOrItsStartWithTheRestAsTooltip() {
    QFETCH(bool, english);
    QFETCH(int, windowWidth);
    std::optional<InterfaceTranslators> translators;
    if (english) {
        translators.emplace(InterfaceLanguage::English);
    }
    testing::WindowOnFakes board;
    BoardWindow& window = *board.Window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (windowWidth > 0) {
        window.resize(windowWidth, window.height());
        QTRY_COMPARE(window.width(), windowWidth);
    }
    QMenuBar* bar = window.menuBar();
    NetworkStatusLabel* corner = window.NetworkStatusCorner();
    int menusEnd = 0;
    for (QAction* menu : bar->actions()) {
        menusEnd = std::max(menusEnd, bar->actionGeometry(menu).right() + 1);
    }
    const QString shots = QStringLiteral(ZORUKA_CORNER_SHOTS);
    QDir().mkpath(shots);
    const QString row =
        QString::fromLatin1(QTest::currentDataTag())
            .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"))
            .remove(QRegularExpression(QStringLiteral("-$"))) +
        (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QStringLiteral("-ratio2")
                                                      : QStringLiteral("-ratio1"));

    // Texts of every length, each one after another of another length.
    const NetworkStatus statuses[] = {
        {NetworkStatusKind::Waiting, 4321, std::nullopt},
        {NetworkStatusKind::InPlay, 0, 12},
        {NetworkStatusKind::WaitingForHost, 0, 0},
        {NetworkStatusKind::Slow, 0, std::nullopt},
        {NetworkStatusKind::Joined, 0, 1234},
        {NetworkStatusKind::WaitingForHost, 0, 0},
    };
    int step = 0;
    for (const NetworkStatus& status : statuses) {
        const QString text = NetworkStatusText(status);
        window.ShowNetworkStatus(status);
        QCoreApplication::processEvents();
        bar->grab().save(shots + QStringLiteral("/%1-%2.png").arg(row).arg(step++));

        QCOMPARE(corner->text(), text);
        // A screen reader hears the whole status, the join code digit by digit.
        QCOMPARE(corner->accessibleName(), NetworkStatusSpoken(status));
        QVERIFY(corner->isVisible());
        // Off the menus and inside the bar.
        QVERIFY2(corner->geometry().left() >= menusEnd, qPrintable(text));
        QVERIFY2(corner->geometry().right() < bar->width(), qPrintable(text));
        const QMargins margins = corner->contentsMargins();
        const int whole =
            corner->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right();
        const int room = bar->width() - menusEnd;
        if (whole <= room - 8) {
            // Room to spare: the whole text shows, and needs no tooltip.
            QVERIFY2(corner->width() >= whole, qPrintable(text));
            QCOMPARE(corner->ShownText(), text);
            QVERIFY(corner->toolTip().isEmpty());
        } else if (whole > room) {
            // Too little: the start shows, then an ellipsis, and the tooltip holds the whole.
            const QString shown = corner->ShownText();
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY2(text.startsWith(shown.chopped(1)), qPrintable(shown));
            QVERIFY2(
                corner->fontMetrics().horizontalAdvance(shown) <= corner->contentsRect().width(),
                qPrintable(shown));
            QCOMPARE(corner->toolTip(), text);
        }
    }
    // A narrow window leaves the longest text too little room; a board at 100 % shows it.
    const QString longest = NetworkStatusText(statuses[2]);
    QCOMPARE(corner->ShownText() == longest, windowWidth == 0);
    window.ShowNetworkStatus({});
    QVERIFY(!corner->isVisible());
}

}  // namespace zoruka

QTEST_MAIN(zoruka::NetworkStatusCornerTest)
#include "network_status_corner_test.moc"
