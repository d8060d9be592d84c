// The first frame of the board window, in each language at each zoom, is the frame stored in
// tests/app/golden: drawing the pictures later or in another order must not change a pixel of
// it. The program icon reaches the window only after that frame, and is the icon the desktop
// is given. Run once at device pixel ratio 1 and once at 2 (the _scale2 test), each against
// frames of its own.
//
// A frame that differs is written to golden-actual/ in the test's build folder, to look at and,
// when the change is meant, to copy over the stored one.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <memory>

#include "app/interface_translators.h"
#include "art/board_pictures.h"
#include "tests/support/window_fakes.h"
#include "window/board_view.h"

namespace zoruka {
namespace {

// The window as it paints itself once it is on the screen: with the pictures its first paint
// drew, at the pixel ratio of that screen.
QImage FirstFrame(BoardWindow& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return {};
    }
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString FrameName(int zoom, const char* language, qreal ratio) {
    return QStringLiteral("first_frame_%1_%2_ratio%3.png")
        .arg(zoom)
        .arg(QString::fromLatin1(language))
        .arg(ratio);
}

}  // namespace

class FirstFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void theFirstFrameIsTheStoredOne_data();
    void theFirstFrameIsTheStoredOne();
    void theIconFollowsTheFirstFrame();
};

void FirstFrameTest::theFirstFrameIsTheStoredOne_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("english");
    QTest::newRow("100 ja") << 100 << false;
    QTest::newRow("100 en") << 100 << true;
    QTest::newRow("200 ja") << 200 << false;
    QTest::newRow("200 en") << 200 << true;
}

void FirstFrameTest::theFirstFrameIsTheStoredOne() {
    QFETCH(int, zoom);
    QFETCH(bool, english);
    const InterfaceTranslators translators(english ? InterfaceLanguage::English
                                                   : InterfaceLanguage::Japanese);
    testing::WindowOnFakes on([zoom](GameSettings& s) { s.Zoom = zoom; });
    const QImage frame = FirstFrame(*on.Window);
    QVERIFY(!frame.isNull());
    const QString name = FrameName(zoom, english ? "en" : "ja", on.Window->devicePixelRatioF());
    const QImage stored(QStringLiteral(ZORUKA_GOLDEN_DIR "/") + name);
    if (stored.convertToFormat(QImage::Format_RGB32) != frame) {
        QDir().mkpath(QStringLiteral(ZORUKA_ACTUAL_DIR));
        frame.save(QStringLiteral(ZORUKA_ACTUAL_DIR "/") + name);
        QFAIL(
            qPrintable(QStringLiteral("the first frame differs from tests/app/golden/%1; it is in "
                                      "%2")
                           .arg(name, QStringLiteral(ZORUKA_ACTUAL_DIR))));
    }
}

void FirstFrameTest::theIconFollowsTheFirstFrame() {
    testing::WindowOnFakes on;
    bool iconBeforeFrame = false;
    QImage icon;
    struct PaintWatch : QObject {
        std::function<void()> OnPaint;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override {
            if (event->type() == QEvent::Paint && OnPaint) {
                std::exchange(OnPaint, nullptr)();
            }
            return false;
        }
    } watch;
    watch.OnPaint = [&] { iconBeforeFrame = !on.Window->windowIcon().isNull(); };
    on.Window->Board()->installEventFilter(&watch);
    QVERIFY(!FirstFrame(*on.Window).isNull());
    QVERIFY(!iconBeforeFrame);
    QTRY_VERIFY(!on.Window->windowIcon().isNull());
    QCOMPARE(QGuiApplication::windowIcon().cacheKey(), on.Window->windowIcon().cacheKey());
    // Each size the window manager may pick is drawn for its own pixels, as the desktop's
    // icons are.
    for (const int side : {16, 32, 48, 64, 128}) {
        QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        DrawProgramIcon(painter, side);
        painter.end();
        const QImage given = on.Window->windowIcon().pixmap(QSize(side, side), 1.0).toImage();
        QCOMPARE(given.convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
    }
}

}  // namespace zoruka

QTEST_MAIN(zoruka::FirstFrameTest)
#include "first_frame_test.moc"
