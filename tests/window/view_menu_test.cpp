// The View menu: the board's zoom, a window sized by hand, full screen and the key caps, each
// as the screen has room for it and as the settings remember it.

#include "window/board_window.h"

#include <QTest>
#include <algorithm>

#include "tests/window/board_window_harness.h"
#include "window/board_view.h"

namespace zoruka {

using testing::Harness;
using testing::IsBoardGreen;
using testing::Painted;

class ViewMenuTest : public QObject {
    Q_OBJECT

  private slots:
    void zoomScalesTheBoardButNotTheScene_data();
    void zoomScalesTheBoardButNotTheScene();
    void viewMenuZoomsTheWindowAndRemembersIt();
    void aZoomTooLargeForTheScreenIsShownAsLargeAsFits();
    void aWindowSizedByHandScalesTheBoardToFit();
    void fullScreenFillsTheScreenAndIsRemembered();
    void fullScreenIsRestored();
    void keyCapsShowForKeyboardSidesOnly_data();
    void keyCapsShowForKeyboardSidesOnly();
    void keyCapsItemSwitchesThemAndRemembersIt();
};

// The steps whose window fits the laptop screen.
void ViewMenuTest::zoomScalesTheBoardButNotTheScene_data() {
    QTest::addColumn<int>("zoom");
    QTest::newRow("100") << 100;
    QTest::newRow("150") << 150;
}

void ViewMenuTest::zoomScalesTheBoardButNotTheScene() {
    QFETCH(int, zoom);
    Harness plain;
    Harness h([zoom](GameSettings& s) { s.Zoom = zoom; });
    const auto scaled = [zoom](int boardPixels) { return boardPixels * zoom / 100; };
    // A size of half a pixel is rounded up to cover it.
    const auto scaledUp = [zoom](int boardPixels) { return (boardPixels * zoom + 99) / 100; };
    // Every place the game computes stays in board pixels.
    for (int c = 0; c < ControlCount; ++c) {
        QCOMPARE(h.Scene().BoundsOnBoard(c), plain.Scene().BoundsOnBoard(c));
        QCOMPARE(h.Scene().IsShown(c), plain.Scene().IsShown(c));
    }
    QCOMPARE(h.Scene().StartFontPoints(), plain.Scene().StartFontPoints());
    QCOMPARE(h.Board()->size(), QSize(scaled(634), scaled(436)));
    QCOMPARE(h.Window->size(), QSize(scaled(634), scaled(436) + h.Window->menuBar()->height()));
    QCOMPARE(h.StartButton()->geometry(),
             QRect(scaled(252), scaled(272), scaledUp(125), scaledUp(25)));
    QCOMPARE(h.StartButton()->font().pointSizeF(),
             plain.StartButton()->font().pointSizeF() * zoom / 100);

    // A press where a card is drawn plays that card.
    h.ShowActive();
    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 2);
    const QPoint onBoard = h.PointOn(BaPic(2));
    QTest::mouseClick(h.Board(), Qt::LeftButton, {},
                      QPoint(scaled(onBoard.x()), scaled(onBoard.y())));
    QCOMPARE(h.Record().PileTop[0], CardCode{19});
    QCOMPARE(h.Record().FieldCard[0][2], NoCard);
    // And the last zoomed pixel of a card still belongs to it, the next one to the board.
    h.PutSixOfHeartsInSlot(0, 3);
    const Rect slot3 = h.Scene().BoundsOnBoard(BaPic(3));
    const int firstOutside = scaledUp(slot3.Left + slot3.Width);
    QTest::mouseClick(h.Board(), Qt::RightButton, {}, QPoint(firstOutside, scaled(slot3.Top) + 5));
    QCOMPARE(h.Record().FieldCard[0][3], CardCode{19});
    QCOMPARE(h.Record().FoulUntil[0], Tick{0});
    QTest::mouseClick(h.Board(), Qt::LeftButton, {},
                      QPoint(firstOutside - 1, scaled(slot3.Top) + 5));
    QCOMPARE(h.Record().FieldCard[0][3], NoCard);
}

void ViewMenuTest::viewMenuZoomsTheWindowAndRemembersIt() {
    Harness h;
    h.ShowActive();
    const GameMenus& menus = h.Window->Menus();
    const QList<QAction*> bar = h.Window->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->menu(), menus.Game);
    QCOMPARE(bar[1]->menu(), menus.View);
    QCOMPARE(bar[2]->menu(), menus.Help);
    QCOMPARE(menus.View->title(), QStringLiteral("表示(&V)"));

    const auto onScreen = [&] {
        const QRect screen = h.Window->screen()->availableGeometry();
        const QRect frame = h.Window->frameGeometry();
        return frame.left() >= screen.left() && frame.top() >= screen.top() &&
               (frame.right() <= screen.right() || frame.left() == screen.left()) &&
               (frame.bottom() <= screen.bottom() || frame.top() == screen.top());
    };
    // The laptop screen has no room for the 200 % window: it is not offered, nor taken.
    emit menus.View->aboutToShow();
    QVERIFY(menus.Zoom[0]->isEnabled() && menus.Zoom[1]->isEnabled());
    QVERIFY(!menus.Zoom[2]->isEnabled());
    menus.Zoom[2]->trigger();
    QCOMPARE(h.MatchTable().Settings.Zoom, 100);
    QCOMPARE(h.Board()->size(), QSize(634, 436));

    menus.Zoom[1]->trigger();
    QCOMPARE(h.MatchTable().Settings.Zoom, 150);
    QCOMPARE(h.Board()->size(), QSize(951, 654));
    QTRY_COMPARE(h.Window->size(), QSize(951, 654 + h.Window->menuBar()->height()));
    QVERIFY(onScreen());
    QVERIFY(menus.Zoom[1]->isChecked() && !menus.Zoom[0]->isChecked());
    QVERIFY(!menus.ZoomIn->isEnabled() && menus.ZoomOut->isEnabled());
    QCOMPARE(h.Fakes.Storage.SavedViews.size(), std::size_t{1});
    QCOMPARE(h.Fakes.Storage.SavedViews.back().Zoom, 150);
    QVERIFY(h.Fakes.Storage.SavedSetups.empty());

    // Zooming out brings the smaller window back to the middle of the screen.
    h.Window->move(0, 0);
    QTest::keyClick(h.Window.get(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(h.MatchTable().Settings.Zoom, 100);
    QTRY_COMPARE(h.Board()->size(), QSize(634, 436));
    const QRect screen = h.Window->screen()->availableGeometry();
    QTRY_VERIFY(qAbs(h.Window->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(h.Window->frameGeometry().center().y() - screen.center().y()) <= 1);
    QVERIFY(!menus.ZoomOut->isEnabled());
    QTest::keyClick(h.Window.get(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(h.MatchTable().Settings.Zoom, 150);
    QTest::keyClick(h.Window.get(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(h.MatchTable().Settings.Zoom, 100);
    QCOMPARE(h.Fakes.Storage.SavedViews.size(), std::size_t{4});
    QVERIFY(h.Fakes.Storage.SavedSetups.empty());
    // A zoom the board already has saves nothing.
    menus.Zoom[0]->trigger();
    QCOMPARE(h.Fakes.Storage.SavedViews.size(), std::size_t{4});
}

// A zoom kept from a larger screen comes back as large as this screen has room for, and stays
// in the settings for the larger screen.
void ViewMenuTest::aZoomTooLargeForTheScreenIsShownAsLargeAsFits() {
    Harness h([](GameSettings& s) { s.Zoom = 200; });
    h.ShowActive();
    const QRect screen = h.Window->screen()->availableGeometry();
    QVERIFY(screen.contains(h.Window->frameGeometry()));
    const int frame = h.Window->frameGeometry().height() - h.Window->geometry().height();
    const int menuBar = h.Window->menuBar()->height();
    // 768 less the frame and the menu bar, over the board's 436 pixels.
    const int fits = (768 - frame - menuBar) * 100 / 436;
    QCOMPARE(h.Board()->ShownZoom(), fits);
    QCOMPARE(h.Board()->size(), BoardView::BoardSizeAt(fits));
    QCOMPARE(h.MatchTable().Settings.Zoom, 200);
    QVERIFY(h.Fakes.Storage.SavedViews.empty());
    // The pictures are drawn for the size they are shown at.
    QTRY_COMPARE(h.Board()->Art().Ratio(), h.Board()->devicePixelRatioF() * fits / 100);
}

// The window sized by hand: the board fills it as its shape allows, centred, presses land on
// what is drawn under them, and once the size holds it is the zoom the game keeps.
void ViewMenuTest::aWindowSizedByHandScalesTheBoardToFit() {
    Harness h([](GameSettings& s) { s.Right = FlagOn; });
    h.ShowActive();
    h.Window->resize(900, 520 + h.Window->menuBar()->height());
    QTRY_COMPARE(h.Board()->size(), QSize(900, 520));
    // 520 / 436 is the smaller of the two ratios: 119 %, with bands left and right.
    QCOMPARE(h.Board()->ShownZoom(), 119);
    const QRect board = h.Board()->OnWidget({0, 0, BoardWidth, BoardHeight});
    QCOMPARE(board.size(), BoardView::BoardSizeAt(119));
    QVERIFY(qAbs(board.left() - (900 - board.right() - 1)) <= 1);
    QVERIFY(qAbs(board.top() - (520 - board.bottom() - 1)) <= 1);
    const QImage shot = h.Board()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    QVERIFY(!IsBoardGreen(shot.pixelColor(QPoint(2, 260) * ratio)));
    QVERIFY(IsBoardGreen(shot.pixelColor((board.topLeft() + QPoint(2, 2)) * ratio)));

    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 2);
    const QRect card = h.Board()->OnWidget(h.Scene().BoundsOnBoard(BaPic(2)));
    // Just outside the card, in the board's own green, nothing is played.
    QTest::mouseClick(h.Board(), Qt::LeftButton, {}, QPoint(card.right() + 2, card.center().y()));
    QCOMPARE(h.Record().FieldCard[0][2], CardCode{19});
    QTest::mouseClick(h.Board(), Qt::LeftButton, {}, card.center());
    QCOMPARE(h.Record().PileTop[0], CardCode{19});

    QTRY_COMPARE(h.MatchTable().Settings.Zoom, 119);
    QCOMPARE(h.Fakes.Storage.SavedViews.back().Zoom, 119);
    QTRY_COMPARE(h.Board()->Art().Ratio(), h.Board()->devicePixelRatioF() * 1.19);
}

// F11 and the View menu's item fill the screen with the board and go back; the choice is kept
// and the zoom of the window stays. A side that plays with F11 keeps its key.
void ViewMenuTest::fullScreenFillsTheScreenAndIsRemembered() {
    Harness h;
    h.ShowActive();
    const GameMenus& menus = h.Window->Menus();
    QTest::keyClick(h.Window.get(), Qt::Key_F11);
    QTRY_VERIFY(h.Window->isFullScreen());
    QCOMPARE(h.MatchTable().Settings.FullScreen, FlagOn);
    QCOMPARE(h.Fakes.Storage.SavedViews.back().FullScreen, FlagOn);
    QVERIFY(menus.FullScreen->isChecked());
    const QRect screen = h.Window->screen()->geometry();
    QTRY_COMPARE(h.Window->geometry(), screen);
    QTRY_COMPARE(h.Board()->ShownZoom(),
                 std::min(screen.width() * 100 / 634,
                          (screen.height() - h.Window->menuBar()->height()) * 100 / 436));
    QTest::qWait(300);
    QCOMPARE(h.MatchTable().Settings.Zoom, 100);

    menus.FullScreen->trigger();
    QTRY_VERIFY(!h.Window->isFullScreen());
    QCOMPARE(h.MatchTable().Settings.FullScreen, FlagOff);
    QTRY_COMPARE(h.Board()->size(), QSize(634, 436));
    QVERIFY(!menus.FullScreen->isChecked());

    h.MatchTable().Settings.Device = {DeviceKeybd, DevicePaso};
    h.MatchTable().Settings.KeyCode[0][3] = 122;
    QTest::keyClick(h.Window.get(), Qt::Key_F11);
    QTest::qWait(50);
    QVERIFY(!h.Window->isFullScreen());
}

// Full screen kept from the last run comes back at start-up.
void ViewMenuTest::fullScreenIsRestored() {
    Harness h([](GameSettings& s) { s.FullScreen = FlagOn; });
    h.ShowActive();
    QTRY_VERIFY(h.Window->isFullScreen());
    QVERIFY(h.Window->Menus().FullScreen->isChecked());
}

void ViewMenuTest::keyCapsShowForKeyboardSidesOnly_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("zoom");
    QTest::newRow("lower keyboard") << DeviceKeybd << DevicePaso << 100;
    QTest::newRow("upper keyboard") << DeviceMouse << DeviceKeybd << 100;
    QTest::newRow("both keyboards at 150 %") << DeviceKeybd << DeviceKeybd << 150;
    QTest::newRow("mouse and computer") << DeviceMouse << DevicePaso << 100;
    QTest::newRow("two computers at 150 %") << DevicePaso << DevicePaso << 150;
}

// A cap shows its ivory face at its place beside each card and pile of a keyboard side; the
// same places stay board green for the other sides.
void ViewMenuTest::keyCapsShowForKeyboardSidesOnly() {
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(int, zoom);
    Harness h([&](GameSettings& s) {
        s.Device = {lower, upper};
        s.Zoom = zoom;
    });
    GameSettings everyKeyboard = h.MatchTable().Settings;
    everyKeyboard.Device = {DeviceKeybd, DeviceKeybd};
    const QImage board = h.Board()->grab().toImage();
    const qreal ratio = board.devicePixelRatio() * zoom / 100;
    const auto at = [&](int x, int y) {
        return board.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    };
    int shown = 0;
    for (const KeyCap& cap : KeyCaps(everyKeyboard)) {
        const Rect place = h.Board()->KeyCapPlace(cap);
        const QColor face = at(place.Left + 2, place.Top + 3);
        const QColor middle = at(cap.CentreX, place.Top + place.Height / 2);
        const bool keyboard = (cap.Side == 0 ? lower : upper) == DeviceKeybd;
        const QString what = QStringLiteral("side %1 slot %2").arg(cap.Side).arg(cap.Slot);
        if (keyboard) {
            ++shown;
            QVERIFY2(face.red() > 230 && face.green() > 225 && face.blue() > 200, qPrintable(what));
            QVERIFY2(!IsBoardGreen(middle), qPrintable(what));
        } else {
            QVERIFY2(IsBoardGreen(face) && IsBoardGreen(middle), qPrintable(what));
        }
    }
    QCOMPARE(shown, 5 * ((lower == DeviceKeybd ? 1 : 0) + (upper == DeviceKeybd ? 1 : 0)));
}

void ViewMenuTest::keyCapsItemSwitchesThemAndRemembersIt() {
    Harness h([](GameSettings& s) { s.Device = {DeviceKeybd, DevicePaso}; });
    h.ShowActive();
    const GameMenus& menus = h.Window->Menus();
    const auto openView = [&] {
        QTest::keyClick(h.Window.get(), Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(menus.View->isVisible());
        menus.View->hide();
    };
    const KeyCap firstCap = KeyCaps(h.MatchTable().Settings).front();
    const Rect place = h.Board()->KeyCapPlace(firstCap);
    const auto capShown = [&] {
        return !IsBoardGreen(Painted(h.Board()).At(place.Left + 2, place.Top + 3));
    };
    openView();
    QVERIFY(menus.KeyCaps->isEnabled());
    QVERIFY(menus.KeyCaps->isChecked());
    QVERIFY(capShown());

    menus.KeyCaps->trigger();
    QCOMPARE(h.MatchTable().Settings.KeyCaps, FlagOff);
    QVERIFY(!capShown());
    QCOMPARE(h.Fakes.Storage.SavedViews.size(), std::size_t{1});
    QCOMPARE(h.Fakes.Storage.SavedViews.back().KeyCaps, FlagOff);
    QVERIFY(h.Fakes.Storage.SavedSetups.empty());
    menus.KeyCaps->trigger();
    QVERIFY(capShown());

    // A side that leaves the keyboard takes its caps along once the Options dialog closes;
    // with no side at the keyboard the item is not offered.
    h.MatchTable().Settings.Device[0] = DeviceMouse;
    menus.Setup->trigger();
    QVERIFY(!capShown());
    openView();
    QVERIFY(!menus.KeyCaps->isEnabled());
    QVERIFY(!menus.KeyCaps->isChecked());
}

}  // namespace zoruka

QTEST_MAIN(zoruka::ViewMenuTest)
#include "view_menu_test.moc"
