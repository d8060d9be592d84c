/*
 * Checks the card faces, the back, the lettered pictures and the icon that CardArt hands out, by
 * reading their pixels back. The helpers at the top take logical coordinates and scale them by the
 * pixmap's own ratio, so one check can serve several ratios. The tests build their own CardArt
 * objects and share no state, so they can run in any order. Sizes, colours and shapes are probed
 * first; the last two tests compare whole images, drawn ahead against drawn when shown, and
 * ready-made against freshly rendered.
 */
#include "art/card_art.h"

#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "art/board_pictures.h"
#include "art/picture_images.h"

namespace zoruka {
namespace {

// The point is logical and is cut down to a whole device pixel: (35, 3) at ratio 2 reads pixel
// (70, 6), and (35.5, 86) at ratio 1 reads (35, 86).
QColor Sample(const QPixmap& pixmap, double x, double y) {
    const qreal r = pixmap.devicePixelRatio();
    return pixmap.toImage().pixelColor(static_cast<int>(x * r), static_cast<int>(y * r));
}

// The bounds leave room for shades of yellow, yet the board's green (0, 128, 0) fails on red and
// white fails on blue.
bool IsYellow(const QColor& c) {
    return c.red() > 220 && c.green() > 190 && c.blue() < 90;
}
// White and yellow both fail on their high green, so neither a card's ground nor a yellow mark
// counts as red.
bool IsRed(const QColor& c) {
    return c.red() > 150 && c.green() < 90 && c.blue() < 100;
}

// Whether any pixel of the logical area passes the test.
bool AnyIn(const QPixmap& pixmap, const QRectF& area, bool (*test)(const QColor&)) {
    // Converted once, ahead of the loops; calling Sample for each point would turn the whole
    // pixmap into an image every time.
    const QImage image = pixmap.toImage();
    const qreal r = pixmap.devicePixelRatio();
    // The right and bottom edges are left out: an area from y 48 with height 47 covers rows 48 to
    // 94 at ratio 1. The area has to lie within the picture, since pixelColor has no valid colour
    // to give outside it.
    for (int y = static_cast<int>(area.top() * r); y < static_cast<int>(area.bottom() * r); ++y) {
        for (int x = static_cast<int>(area.left() * r); x < static_cast<int>(area.right() * r);
             ++x) {
            if (test(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

// Enough device pixels to cover the logical size.
QSize DevicePixels(QSize logical, qreal ratio) {
    // Rounded up, so that a fraction of a pixel still gets a whole one: 71 by 96 at ratio 1.5 is
    // 106.5 by 144, which needs 107 by 144.
    return {static_cast<int>(std::ceil(logical.width() * ratio)),
            static_cast<int>(std::ceil(logical.height() * ratio))};
}

// The height in logical pixels of the rows that hold any ink, anything clearly off the
// board's green.
double InkHeight(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    // Start values that the first ink pixel replaces on both sides. Without any ink the result is
    // zero or negative, which fails the least height the caller asks for.
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distances of the three channels from (0, 128, 0) are added up: pure yellow (255,
            // 255, 0) gives 255 + 127 + 0 = 382, while a faintly tinted edge of 60 or less is not
            // ink.
            if (std::abs(c.red()) + std::abs(c.green() - 128) + std::abs(c.blue()) > 60) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Both end rows count. Ink in device rows 8 to 55 at ratio 2 is 48 rows, or 24 logical pixels.
    return (bottom - top + 1) / pixmap.devicePixelRatio();
}

// Picture::Card is not among these, because its image depends on a card code as well.
const Picture Pictures[] = {
    Picture::Title,   Picture::Foul,          Picture::GoDown, Picture::GoUp, Picture::GoLeft,
    Picture::GoRight, Picture::SignalStripes, Picture::Win,    Picture::Lose, Picture::Draw};

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. QFETCH finds a column by its name and type, so both
// must match the addColumn call.
class CardArtTest : public QObject {
    Q_OBJECT

  private slots:
    void everyPictureHasItsSizeAtTheRatio_data();
    void everyPictureHasItsSizeAtTheRatio();
    void theRatioTwoArtIsDrawnForItsPixels();
    void all54CardsDiffer();
    void facesAreWhiteInRedOrBlackAndTheBackIsPatterned();
    void goMarksPointFromTheHalfNextToTheirTarget();
    void marksSignalAndResultsAreYellowOnGreen();
    void resultWordsShareOneLetterHeight_data();
    void resultWordsShareOneLetterHeight();
    void iconComesInTheWindowManagersSizes();
    void whatIsDrawnAheadIsWhatIsDrawnWhenShown_data();
    void whatIsDrawnAheadIsWhatIsDrawnWhenShown();
    void theFirstFramesPicturesAreMadeAsTheyAreDrawn_data();
    void theFirstFramesPicturesAreMadeAsTheyAreDrawn();
};

void CardArtTest::everyPictureHasItsSizeAtTheRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << qreal{1};
    QTest::newRow("1.5") << qreal{1.5};
    QTest::newRow("2") << qreal{2};
}

void CardArtTest::everyPictureHasItsSizeAtTheRatio() {
    QFETCH(qreal, ratio);
    const CardArt art(ratio);
    for (int code = 0; code < 54; ++code) {
        const QPixmap& card = art.Card(code);
        QCOMPARE(card.size(), DevicePixels(QSize(71, 96), ratio));
        QCOMPARE(card.devicePixelRatio(), ratio);
    }
    // Codes just outside 0 to 53 fall back to the card back. Equal cache keys show that it is the
    // same pixmap, not merely one that looks alike.
    QCOMPARE(art.Card(-1).cacheKey(), art.Card(0).cacheKey());
    QCOMPARE(art.Card(54).cacheKey(), art.Card(0).cacheKey());
    const std::pair<Picture, QSize> sizes[] = {
        {Picture::Title, {240, 120}},       {Picture::Foul, {48, 48}},
        {Picture::GoDown, {71, 95}},        {Picture::GoUp, {71, 95}},
        {Picture::GoLeft, {71, 95}},        {Picture::GoRight, {71, 95}},
        {Picture::SignalStripes, {81, 32}}, {Picture::Win, {72, 32}},
        {Picture::Lose, {72, 32}},          {Picture::Draw, {72, 32}},
    };
    for (const auto& [picture, size] : sizes) {
        QCOMPARE(art.PictureFor(picture).size(), DevicePixels(size, ratio));
        QCOMPARE(art.PictureFor(picture).devicePixelRatio(), ratio);
    }
}

void CardArtTest::theRatioTwoArtIsDrawnForItsPixels() {
    // Not the single-ratio pictures blown up: the finer pixels carry finer detail.
    const CardArt one(1.0);
    const CardArt two(2.0);
    for (int code : {0, 1, 25, 53}) {
        // Both sides get one format, because QImage also counts images of different formats as
        // unequal; the check below would then pass without any finer detail.
        const QImage fine = two.Card(code).toImage().convertToFormat(QImage::Format_ARGB32);
        // The fast transformation only repeats pixels, so at twice the size each one becomes a two
        // by two block. Art that was merely doubled would match this exactly.
        const QImage blown = one.Card(code)
                                 .toImage()
                                 .scaled(fine.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(fine.size(), QSize(142, 192));
        QVERIFY(fine != blown);
    }
}

void CardArtTest::all54CardsDiffer() {
    const CardArt art(1.0);
    QSet<QByteArray> seen;
    for (int code = 0; code < 54; ++code) {
        const QImage image = art.Card(code).toImage().convertToFormat(QImage::Format_ARGB32);
        // The raw bytes serve as the key. At four bytes a pixel the rows need no padding, so only
        // real pixels decide whether two cards are the same.
        seen.insert(
            QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    QCOMPARE(seen.size(), 54);
}

void CardArtTest::facesAreWhiteInRedOrBlackAndTheBackIsPatterned() {
    const CardArt art(2.0);
    for (int code = 1; code <= 53; ++code) {
        QCOMPARE(Sample(art.Card(code), 35, 3), QColor(255, 255, 255));
        // Outside the rounded corners the card beneath or the board shows.
        QCOMPARE(Sample(art.Card(code), 0, 0).alpha(), 0);
    }
    for (int suit = 0; suit < 4; ++suit) {
        // Codes run 13 to a suit from 1 up, so the red ones tested are 14 to 23 and 27 to 36.
        // Ranks 11 to 13 are not held to this rule.
        for (int rank = 1; rank <= 10; ++rank) {
            const bool red = suit == 1 || suit == 2;
            QCOMPARE(AnyIn(art.Card(suit * 13 + rank), QRectF(0, 0, 71, 96), IsRed), red);
        }
    }
    QSet<QRgb> backColours;
    const QImage back = art.Card(0).toImage();
    // These are device pixels, not logical ones: at ratio 2 the patch covers x 5 to 15 and y 10 to
    // 30 of the card. A plain back would give a single colour here.
    for (int y = 20; y < 60; ++y) {
        for (int x = 10; x < 30; ++x) {
            backColours.insert(back.pixel(x, y));
        }
    }
    QVERIFY(backColours.size() > 3);
    QVERIFY(Sample(art.Card(0), 20, 30).blue() > 120);
}

void CardArtTest::goMarksPointFromTheHalfNextToTheirTarget() {
    const CardArt art(1.0);
    // The halves leave out the middle row 47 and, below, the middle column 35, so an arrow may
    // touch the centre line without counting as being in the wrong half.
    const QRectF upper(0, 0, 71, 47), lower(0, 48, 71, 47);
    const QRectF left(0, 0, 35, 95), right(36, 0, 35, 95);
    const struct {
        Picture Shows;
        QRectF ArrowHalf, EmptyHalf;
        QPointF Tip;  // a little short of the edge the arrow points at
    } marks[] = {
        {Picture::GoDown, lower, upper, {35.5, 86}},
        {Picture::GoUp, upper, lower, {35.5, 9}},
        {Picture::GoLeft, left, right, {8, 47.5}},
        {Picture::GoRight, right, left, {63, 47.5}},
    };
    for (const auto& mark : marks) {
        const QPixmap& pixmap = art.PictureFor(mark.Shows);
        QVERIFY(AnyIn(pixmap, mark.ArrowHalf, IsYellow));
        // Without this an arrow reaching across the whole card would pass as well.
        QVERIFY(!AnyIn(pixmap, mark.EmptyHalf, IsYellow));
        QVERIFY(IsYellow(Sample(pixmap, mark.Tip.x(), mark.Tip.y())));
    }
}

void CardArtTest::marksSignalAndResultsAreYellowOnGreen() {
    const CardArt art(1.0);
    for (Picture picture : Pictures) {
        const QPixmap& pixmap = art.PictureFor(picture);
        QVERIFY(AnyIn(pixmap, QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), IsYellow));
        // The stripes' corner is not held to the board's green.
        if (picture != Picture::SignalStripes) {
            QCOMPARE(Sample(pixmap, 0, 0), QColor(0, 128, 0));
        }
    }
    QVERIFY(IsYellow(Sample(art.PictureFor(Picture::Foul), 24, 24)));
    const QPixmap& signal = art.PictureFor(Picture::SignalStripes);
    // Looks 4 pixels in from each edge (81 - 8 = 73, 32 - 8 = 24), so a dark rim alone would not
    // pass. The lambda captures nothing, which lets it be passed as a plain function pointer.
    QVERIFY(AnyIn(signal, QRectF(4, 4, 73, 24),
                  [](const QColor& c) { return c.red() < 40 && c.green() < 40 && c.blue() < 40; }));
}

void CardArtTest::resultWordsShareOneLetterHeight_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << qreal{1};
    QTest::newRow("2") << qreal{2};
}

// WIN and LOSE stand side by side at a result: their letters must be one height, and the
// draw's with them.
void CardArtTest::resultWordsShareOneLetterHeight() {
    QFETCH(qreal, ratio);
    const CardArt art(ratio);
    const double win = InkHeight(art.PictureFor(Picture::Win));
    const double lose = InkHeight(art.PictureFor(Picture::Lose));
    const double draw = InkHeight(art.PictureFor(Picture::Draw));
    qInfo("ink heights WIN %.1f, LOSE %.1f, DRAW %.1f", win, lose, draw);
    // All three pairs are needed: with WIN at 20, LOSE at 21 and DRAW at 19, the first two checks
    // pass although LOSE and DRAW are 2 apart.
    QVERIFY(std::abs(win - lose) <= 1.0);
    QVERIFY(std::abs(win - draw) <= 1.0);
    QVERIFY(std::abs(lose - draw) <= 1.0);
    // Not all shrunk to the height the widest word would have in full-width letters.
    QVERIFY(std::min({win, lose, draw}) >= 18);
}

void CardArtTest::iconComesInTheWindowManagersSizes() {
    const CardArt art(1.0);
    const QList<QSize> sizes = art.ProgramIcon().availableSizes();
    // Further sizes may be there too; only these four are required.
    for (int side : {16, 32, 48, 128}) {
        QVERIFY(sizes.contains(QSize(side, side)));
    }
    const QImage icon = art.ProgramIcon().pixmap(32, 32).toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.pixelColor(16, 2), QColor(0, 128, 0));
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
}

void CardArtTest::whatIsDrawnAheadIsWhatIsDrawnWhenShown_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << qreal{1};
    QTest::newRow("2") << qreal{2};
}

void CardArtTest::whatIsDrawnAheadIsWhatIsDrawnWhenShown() {
    QFETCH(qreal, ratio);
    // The title and a card back, as the title screen shows them; a face, the joker and a
    // code out of range (which shows the back); a result word; one shown by two controls.
    const auto shows = [](Picture picture, std::int16_t card = 0) {
        Control control;
        control.Shows = picture;
        control.Card = card;
        return control;
    };
    const Control controls[] = {shows(Picture::Title),    shows(Picture::Card, 0),
                                shows(Picture::Card, 25), shows(Picture::Card, 53),
                                shows(Picture::Card, 99), shows(Picture::Win),
                                shows(Picture::Card, 25)};
    // Everything is drawn ahead before anything is asked for, so a later drawing that disturbed an
    // earlier one would show in the comparison.
    CardArt ahead(ratio);
    for (const Control& control : controls) {
        ahead.DrawAhead(control);
    }
    const CardArt whenShown(ratio);
    for (const Control& control : controls) {
        const QPixmap& drawn = ahead.ImageOf(control);
        // Checked on its own, since comparing the images looks at their pixels and not at their
        // ratio.
        QCOMPARE(drawn.devicePixelRatio(), ratio);
        QCOMPARE(drawn.toImage(), whenShown.ImageOf(control).toImage());
    }
    QCOMPARE(ahead.Card(99).cacheKey(), ahead.Card(0).cacheKey());
    // Drawn ahead once: the pixmap kept is the one handed out.
    QCOMPARE(ahead.ImageOf(controls[0]).cacheKey(), ahead.PictureFor(Picture::Title).cacheKey());
}

// The picture travels as an int and is cast back in the test. The code matters only for
// Picture::Card; the other rows pass 0.
void CardArtTest::theFirstFramesPicturesAreMadeAsTheyAreDrawn_data() {
    QTest::addColumn<int>("shows");
    QTest::addColumn<int>("code");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("made");
    const auto title = static_cast<int>(Picture::Title);
    const auto card = static_cast<int>(Picture::Card);
    QTest::newRow("title 1") << title << 0 << qreal{1} << true;
    QTest::newRow("title 1.5") << title << 0 << qreal{1.5} << true;
    QTest::newRow("title 2") << title << 0 << qreal{2} << true;
    QTest::newRow("back 1") << card << 0 << qreal{1} << true;
    QTest::newRow("back 1.5") << card << 0 << qreal{1.5} << true;
    QTest::newRow("back 2") << card << 0 << qreal{2} << true;
    QTest::newRow("title 3, drawn") << title << 0 << qreal{3} << false;
    QTest::newRow("back 1.25, drawn") << card << 0 << qreal{1.25} << false;
    QTest::newRow("a face, drawn") << card << 25 << qreal{1} << false;
    QTest::newRow("a result, drawn") << static_cast<int>(Picture::Win) << 0 << qreal{1} << false;
}

void CardArtTest::theFirstFramesPicturesAreMadeAsTheyAreDrawn() {
    QFETCH(int, shows);
    QFETCH(int, code);
    QFETCH(qreal, ratio);
    QFETCH(bool, made);
    const auto picture = static_cast<Picture>(shows);
    const QImage drawn =
        picture == Picture::Card ? RenderCard(code, ratio) : RenderPicture(picture, ratio);
    const QImage kept = MadePicture(picture, code, ratio);
    // A null image means that no ready-made picture exists. The rows marked as drawn must get
    // null, not a picture made for another ratio or card.
    QCOMPARE(!kept.isNull(), made);
    if (made) {
        QCOMPARE(kept.devicePixelRatio(), ratio);
        // Compared without converting, so the format must agree along with the pixels.
        QCOMPARE(kept, drawn);
    }
    // Made or drawn, the board shows the same pixels.
    Control control;
    control.Shows = picture;
    control.Card = static_cast<std::int16_t>(code);
    CardArt art(ratio);
    art.DrawAhead(control);
    const QPixmap& shown = art.ImageOf(control);
    QCOMPARE(shown.devicePixelRatio(), ratio);
    // The pixmap may keep its pixels in another format, so they are brought to that of the
    // rendered image first. This holds for the rows without a ready-made picture too.
    QCOMPARE(shown.toImage().convertToFormat(drawn.format()), drawn);
}

}  // namespace zoruka

// Creates the application object before the tests run; without one no QPixmap can be made.
QTEST_MAIN(zoruka::CardArtTest)
#include "card_art_test.moc"
