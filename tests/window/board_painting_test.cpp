// What the board window paints: the idle and the dealt board from the scene, counts, lamps,
// piles and marks, only what changed, and the pictures drawn for the pixels of each zoom.

#include "window/board_window.h"

#include <QPaintEvent>
#include <QTest>
#include <numbers>

#include "engine/match_clock.h"
#include "link/board_picture.h"
#include "tests/window/board_window_harness.h"

namespace zoruka {

using testing::AnyPixelIn;
using testing::Harness;
using testing::IsBlueBack;
using testing::IsBoardGreen;
using testing::IsWhite;
using testing::IsYellow;
using testing::Painted;

class BoardPaintingTest : public QObject {
    Q_OBJECT

  private slots:
    void idleBoardIsPaintedFromTheScene();
    void handCountsCoverTheMedallion();
    void dealtBoardIsPaintedFromTheScene();
    void unlitLampsShowOnTheSignalsBlackStripes();
    void newestCardOfAPileIsPaintedInFront();
    void onlyChangedControlsAreRepainted();
    void aPressedMarkFramesItsCardUntilItIsTakenAway();
    void aCardTheHostBringsToTheFrontRepaintsOnlyThatCardOnTheGuest();
    void zoomedPicturesAreDrawnForTheirPixels_data();
    void zoomedPicturesAreDrawnForTheirPixels();
};

void BoardPaintingTest::idleBoardIsPaintedFromTheScene() {
    Harness h;
    const Painted board(h.Board());
    QVERIFY(IsBoardGreen(board.At(2, 2)));
    QVERIFY(IsBoardGreen(board.At(317, 420)));
    QVERIFY(AnyPixelIn(board, h.Scene().BoundsOnBoard(TitlePic), IsYellow));
    // Both hand piles as card backs, the back image peeking out above the front one.
    QVERIFY(IsBlueBack(board.At(40 + 20, 312 + 30)));
    QVERIFY(IsBlueBack(board.At(504 + 20, 24 + 30)));
    QVERIFY(IsWhite(board.At(48 + 35, 304 + 2)));
    // Nothing where the field cards will lie.
    QVERIFY(IsBoardGreen(board.At(144 + 35, 312 + 3)));
}

// A count stands on a plate of its own: one digit or two, the gold medallion of the card back
// no longer shows about the digits.
void BoardPaintingTest::handCountsCoverTheMedallion() {
    const auto goldInMedallion = [](const Painted& board, const Rect& card) {
        // The medallion of the back, inside its rim.
        const Rect medallion{card.Left + 24, card.Top + 33, 22, 30};
        return AnyPixelIn(board, medallion, [](const QColor& c) {
            return c.red() > 200 && c.green() > 160 && c.blue() < 100;
        });
    };
    Harness h([](GameSettings& s) { s.Count = FlagOff; });
    h.StartAndPlay();
    const Rect lower = h.Scene().BoundsOnBoard(TePic(0));
    QVERIFY2(goldInMedallion(Painted(h.Board()), lower), "the back shows its medallion");
    for (const int count : {7, 22}) {
        h.Scene().UpdateHandDisplay(0, count, true);
        h.Window->ShowChanges();
        QVERIFY2(!goldInMedallion(Painted(h.Board()), lower), qPrintable(QString::number(count)));
    }
}

void BoardPaintingTest::dealtBoardIsPaintedFromTheScene() {
    Harness h;
    h.Window->Menus().Start->trigger();
    h.Window->ShowChanges();
    const Painted board(h.Board());
    for (int i = 0; i < 8; ++i) {
        const Rect r = h.Scene().BoundsOnBoard(BaPic(i));
        QVERIFY2(IsWhite(board.At(r.Left + 35, r.Top + 3)), qPrintable(QString::number(i)));
    }
    // The counts are white on the backs, the signal shows with its lamps off.
    QVERIFY(AnyPixelIn(board, h.Scene().BoundsOnBoard(TeTxt(0)), IsWhite));
    QVERIFY(AnyPixelIn(board, h.Scene().BoundsOnBoard(SigBackPic), IsYellow));
    const Rect lamp = h.Scene().BoundsOnBoard(SigColor(2));
    QCOMPARE(board.At(lamp.Left + 8, lamp.Top + 8), QColor(0, 0, 0));
    QVERIFY(!h.Scene().IsShown(TitlePic));
    QVERIFY(IsBoardGreen(board.At(312, 150)));

    h.Fakes.Clock.Advance(CountdownStepTime);
    h.Tick();
    QCOMPARE(Painted(h.Board()).At(lamp.Left + 8, lamp.Top + 8), QColor(0, 255, 0));
}

// Each lamp has a socket of its own: where an unlit lamp lies over a black stripe, its edge
// still stands out, so the signal reads as three lamps and not as a striped bar.
void BoardPaintingTest::unlitLampsShowOnTheSignalsBlackStripes() {
    Harness h;
    h.Window->Menus().Start->trigger();
    h.Window->ShowChanges();
    const Painted board(h.Board());
    const QImage stripes = h.Board()->Art().PictureFor(Picture::SignalStripes).toImage();
    const qreal ratio = stripes.devicePixelRatio();
    const Rect signal = h.Scene().BoundsOnBoard(SigBackPic);
    const auto luminance = [](const QColor& c) {
        return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
    };
    for (int lamp = 0; lamp < 3; ++lamp) {
        const Rect r = h.Scene().BoundsOnBoard(SigColor(lamp));
        QCOMPARE(board.At(r.Left + r.Width / 2, r.Top + r.Height / 2), QColor(0, 0, 0));
        // Points on the lamp's edge, one degree apart, where the stripe behind it is black.
        int overBlack = 0;
        for (int degree = 0; degree < 360; ++degree) {
            const double angle = degree * std::numbers::pi / 180.0;
            const double x = r.Left + r.Width / 2.0 + 7.0 * std::cos(angle);
            const double y = r.Top + r.Height / 2.0 + 7.0 * std::sin(angle);
            const QColor behind = stripes.pixelColor(static_cast<int>((x - signal.Left) * ratio),
                                                     static_cast<int>((y - signal.Top) * ratio));
            if (luminance(behind) > 0.05) {
                continue;
            }
            ++overBlack;
            const QColor shown =
                board.Image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
            QVERIFY2(luminance(shown) > 0.3, qPrintable(QStringLiteral("lamp %1 at %2 degrees: %3")
                                                            .arg(lamp)
                                                            .arg(degree)
                                                            .arg(shown.name())));
        }
        QVERIFY(overBlack > 30);
    }
}

void BoardPaintingTest::newestCardOfAPileIsPaintedInFront() {
    Harness h;
    // The ace of spades at the pile's top image, a back over it at the left image.
    h.Scene().ShowCard(DaiPic(0), 1);
    h.Scene().ShowCard(DaiPic(1), 0);
    h.Scene().BringToFront(DaiPic(1));
    h.Window->ShowChanges();
    QVERIFY(IsBlueBack(Painted(h.Board()).At(150, 200)));
    h.Scene().BringToFront(DaiPic(0));
    h.Window->ShowChanges();
    QVERIFY(IsWhite(Painted(h.Board()).At(150, 200)));
}

namespace {

class PaintRecorder : public QObject {
  public:
    QRegion Painted;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

}  // namespace

void BoardPaintingTest::onlyChangedControlsAreRepainted() {
    Harness h;
    h.ShowActive();
    QVERIFY(QTest::qWaitForWindowExposed(h.Window.get()));
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    h.Board()->installEventFilter(&recorder);
    h.Scene().SetVisible(FoulPic(0), true);
    h.Window->ShowChanges();
    QTRY_VERIFY(!recorder.Painted.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(recorder.Painted, QRegion(288, 248, 48, 48));
}

// A press waiting for the other machine's answer frames its card in gold, repainting that card
// alone; the card itself still shows, and taking the mark away gives back the board as it was.
void BoardPaintingTest::aPressedMarkFramesItsCardUntilItIsTakenAway() {
    Harness h;
    h.StartAndPlay();
    h.ShowActive();
    QVERIFY(QTest::qWaitForWindowExposed(h.Window.get()));
    QCoreApplication::processEvents();
    const QImage unmarked = h.Board()->grab().toImage();
    PaintRecorder recorder;
    h.Board()->installEventFilter(&recorder);
    h.Scene().MarkPressed(BaPic(1));
    h.Window->ShowChanges();
    QTRY_VERIFY(!recorder.Painted.isEmpty());
    QCoreApplication::processEvents();
    const Rect card = h.Scene().BoundsOnBoard(BaPic(1));
    QCOMPARE(recorder.Painted, QRegion(card.Left, card.Top, card.Width, card.Height));
    const Painted marked(h.Board());
    const Rect other = h.Scene().BoundsOnBoard(BaPic(2));
    for (const auto& [x, y] : {std::pair{card.Left + 2, card.Top + card.Height / 2},
                               std::pair{card.Left + card.Width / 2, card.Top + 2},
                               std::pair{card.Left + card.Width - 3, card.Top + card.Height / 2}}) {
        QVERIFY2(IsYellow(marked.At(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
    QVERIFY(!IsYellow(marked.At(other.Left + 2, other.Top + other.Height / 2)));
    QVERIFY2(IsWhite(marked.At(card.Left + 35, card.Top + 8)), "the card still shows");
    recorder.Painted = QRegion();
    h.Scene().MarkPressed(-1);
    h.Window->ShowChanges();
    QTRY_VERIFY(!recorder.Painted.isEmpty());
    QCOMPARE(h.Board()->grab().toImage(), unmarked);
}

// A guest's board draws the host's pictures: a card the host brings to the front repaints that
// card alone, as it would on the host's own board, and none of the cards it now lies above.
void BoardPaintingTest::aCardTheHostBringsToTheFrontRepaintsOnlyThatCardOnTheGuest() {
    Harness h;
    h.ShowActive();
    QVERIFY(QTest::qWaitForWindowExposed(h.Window.get()));
    BoardScene host;
    host.LayoutBoard();
    for (int slot = 0; slot < 8; ++slot) {
        host.ShowCard(BaPic(slot), static_cast<std::int16_t>(slot + 1));
    }
    host.ShowCard(DaiPic(0), 20);
    host.ShowCard(DaiPic(4), 30);
    const auto showHostsBoard = [&] {
        ShowMirrored(TakePicture(host, static_cast<std::uint8_t>(StatePlaying)), h.Scene());
        h.Window->ShowChanges();
    };
    showHostsBoard();
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    h.Board()->installEventFilter(&recorder);
    host.BringToFront(BaPic(5));  // the host's upper row is the guest's lower one
    showHostsBoard();
    QTRY_VERIFY(!recorder.Painted.isEmpty());
    QCoreApplication::processEvents();
    const Rect card = h.Scene().BoundsOnBoard(BaPic(1));
    QCOMPARE(recorder.Painted, QRegion(card.Left, card.Top, card.Width, card.Height));
}

void BoardPaintingTest::zoomedPicturesAreDrawnForTheirPixels_data() {
    QTest::addColumn<int>("zoom");
    QTest::newRow("150") << 150;
}

// Each card on a zoomed board is pixel for pixel the card drawn for the zoomed pixel ratio,
// not a smaller picture stretched.
void BoardPaintingTest::zoomedPicturesAreDrawnForTheirPixels() {
    QFETCH(int, zoom);
    Harness h([zoom](GameSettings& s) { s.Zoom = zoom; });
    h.Window->Menus().Start->trigger();
    h.Window->ShowChanges();
    const QImage board = h.Board()->grab().toImage();
    const qreal ratio = board.devicePixelRatio() * zoom / 100;
    QCOMPARE(h.Board()->Art().Ratio(), ratio);
    const CardArt reference(ratio);
    for (int i = 0; i < 8; ++i) {
        const CardCode code =
            h.Record().FieldCard[static_cast<std::size_t>(i / 4)][static_cast<std::size_t>(i % 4)];
        const QImage card = reference.Card(code).toImage();
        const Rect r = h.Scene().BoundsOnBoard(BaPic(i));
        const QPoint origin(static_cast<int>(r.Left * ratio), static_cast<int>(r.Top * ratio));
        int compared = 0;
        for (int y = 0; y < static_cast<int>(r.Height * ratio); ++y) {
            for (int x = 0; x < static_cast<int>(r.Width * ratio); ++x) {
                const QColor want = card.pixelColor(x, y);
                if (want.alpha() != 255) {
                    continue;  // the rounded corners show the board through
                }
                ++compared;
                if (board.pixelColor(origin + QPoint(x, y)) != want) {
                    QFAIL(qPrintable(
                        QStringLiteral("card %1 differs at %2, %3").arg(i).arg(x).arg(y)));
                }
            }
        }
        QVERIFY(compared > r.Width * r.Height * ratio * ratio * 0.9);
    }
}

}  // namespace zoruka

QTEST_MAIN(zoruka::BoardPaintingTest)
#include "board_painting_test.moc"
