// The board window's way into the dialogs: each opens modally, centred, at its fixed size,
// and is gone once it closes; timers of the window keep running while it is open; and every
// save a dialog makes goes through the game's settings storage.

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

#include "dialogs/settings_dialogs.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/support/service_fakes.h"

namespace zoruka::testing {
namespace {

// Opens the options and scores dialogs through SettingsDialogs over a plain parent window and
// works them from inside. Each test first hands WhenModalOpens a handler, then calls ShowOptions
// or ShowScores; the order matters, because the checks after the Show call count on the dialog
// having closed by then. So the handler has to end by closing the dialog, with a button or a key.
// What it saw leaves it through captured locals, which are compared once the Show call is back.
// TempSettings supplies each test with settings, storage and random source of its own.
struct Opened {
    QString Name;
    QString Title;
    QSize Size;
    // Modal and Fixed start with the values the test rejects, as MinMaxBoxes does, so a handler
    // that never filled the snapshot in fails the checks.
    bool Modal = false;
    bool Fixed = false;
    bool MinMaxBoxes = true;
    QPoint Place;
    // Where the frame's top left would be if the dialog were centred, not the middle of the
    // dialog; it is compared directly with Place.
    QPoint Centre;
};

// Copies everything out as values, since the dialog no longer exists when the checks run. Centring
// is reckoned for the frame, title bar included, on the whole screen: a 479 x 420 frame on a 1920
// x 1080 screen belongs at 720,330.
Opened Describe(const QWidget& dialog) {
    const QRect screen = dialog.screen()->geometry();
    const QSize frame = dialog.frameGeometry().size();
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Filled by position, so the order here must follow the order of the members of Opened.
    return {dialog.objectName(), dialog.windowTitle(), dialog.size(), dialog.isModal(),
            dialog.minimumSize() == dialog.maximumSize(),
            flags.testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
            dialog.frameGeometry().topLeft(),
            // On a screen too small for it, its title bar stays on the screen.
            screen.topLeft() + QPoint(std::max(0, (screen.width() - frame.width()) / 2),
                                      std::max(0, (screen.height() - frame.height()) / 2))};
}

}  // namespace

class SettingsDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void eachDialogOpensModalCentredAndFixed_data();
    void eachDialogOpensModalCentredAndFixed();
    void theWindowsClockTicksBehindTheScores();
    void everySaveGoesThroughTheStorage_data();
    void everySaveGoesThroughTheStorage();
};

// The closer column names the button that ends each dialog, as the two have no common one in use
// here: Options is left by CmdCancel, Scores by CmdOkay.
void SettingsDialogsTest::eachDialogOpensModalCentredAndFixed_data() {
    QTest::addColumn<bool>("options");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("closer");
    QTest::newRow("Options") << true << "Setup"
                             << "オプション" << QSize(456, 400) << "CmdCancel";
    QTest::newRow("Scores") << false << "Score"
                            << "スコア" << QSize(479, 386) << "CmdOkay";
}

void SettingsDialogsTest::eachDialogOpensModalCentredAndFixed() {
    QFETCH(bool, options);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QString, closer);
    TempSettings temp;
    QWidget window;
    window.resize(634, 436);
    window.show();
    SettingsDialogs dialogs(&window, temp.Settings, temp.Storage, temp.Random);

    // The second round uses the same SettingsDialogs object, so it shows that one opening leaves
    // nothing behind that spoils the next.
    for (int opening = 0; opening < 2; ++opening) {
        Opened seen;
        WhenModalOpens([&](QWidget& dialog) {
            // Has to come before the click, which closes the dialog.
            seen = Describe(dialog);
            QTest::mouseClick(Child<QPushButton>(dialog, closer), Qt::LeftButton);
        });
        if (options) {
            dialogs.ShowOptions();
        } else {
            dialogs.ShowScores();
        }
        QCOMPARE(seen.Name, name);
        QCOMPARE(seen.Title, title);
        QCOMPARE(seen.Size, size);
        QVERIFY(seen.Modal);
        QVERIFY(seen.Fixed);
        QVERIFY(!seen.MinMaxBoxes);
        // Within the pixel that a scale factor may round a half to.
        QVERIFY2(std::abs(seen.Place.x() - seen.Centre.x()) <= 1 &&
                     std::abs(seen.Place.y() - seen.Centre.y()) <= 1,
                 qPrintable(QStringLiteral("at %1,%2, centred would be %3,%4")
                                .arg(seen.Place.x())
                                .arg(seen.Place.y())
                                .arg(seen.Centre.x())
                                .arg(seen.Centre.y())));
        // Discarded on close: the next opening builds it afresh.
        QVERIFY(window.findChildren<QDialog*>().isEmpty());
    }
}

// The clock belongs to the test, not to the dialog. It starts only once the dialog is open, so
// every tick counted was delivered while the dialog stood in front of the window.
void SettingsDialogsTest::theWindowsClockTicksBehindTheScores() {
    TempSettings temp;
    QWidget window;
    window.show();
    SettingsDialogs dialogs(&window, temp.Settings, temp.Storage, temp.Random);
    int ticks = 0;
    QTimer clock;
    clock.setInterval(1);
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    // With both at -1 the last check fails if the handler never ran, as -1 is not greater than -1.
    int ticksWhenOpened = -1;
    int ticksBeforeClosing = -1;
    WhenModalOpens([&](QWidget& dialog) {
        ticksWhenOpened = ticks;
        clock.start();
        // Runs the event loop while it waits, which lets the timer fire. Opened at 0 ticks, it
        // goes on at the third.
        QTRY_VERIFY(ticks > ticksWhenOpened + 2);
        ticksBeforeClosing = ticks;
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    dialogs.ShowScores();
    QVERIFY(ticksBeforeClosing > ticksWhenOpened);
}

// Each row expects one save of a single kind and none of the others, so a save that goes to the
// wrong method of the storage fails as surely as a missing one. The wording of action also steers
// the test: the prefix "scores" picks the dialog, the suffix "all" the button.
void SettingsDialogsTest::everySaveGoesThroughTheStorage_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("setups");
    QTest::addColumn<int>("timings");
    QTest::addColumn<int>("scores");
    QTest::newRow("Options OK") << "options OK" << 1 << 0 << 0;
    QTest::newRow("timing OK") << "timing OK" << 0 << 1 << 0;
    QTest::newRow("Scores Clear") << "scores Clear" << 0 << 0 << 1;
    QTest::newRow("Scores Clear all") << "scores Clear all" << 0 << 0 << 1;
}

void SettingsDialogsTest::everySaveGoesThroughTheStorage() {
    QFETCH(QString, action);
    QFETCH(int, setups);
    QFETCH(int, timings);
    QFETCH(int, scores);
    TempSettings temp;
    // Gives level 1 figures to lose, so that clearing has something to do before Win is compared
    // with 0.
    temp.Settings.Scores[1] = {4, 2, 1, 0, 0};
    // Takes the place of temp.Storage and counts the saves. The file at temp's IniPath must
    // therefore not exist at the end.
    FakeStorage storage;
    QWidget window;
    window.show();
    SettingsDialogs dialogs(&window, temp.Settings, storage, temp.Random);
    WhenModalOpens([&](QWidget& dialog) {
        if (action == QStringLiteral("options OK")) {
            QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("CmdOkay")),
                              Qt::LeftButton);
        } else if (action == QStringLiteral("timing OK")) {
            // Set up before the click on ImgIcon, which opens the timing dialog on top of the
            // options.
            WhenModalOpens(
                [](QWidget& timing) {
                    QTest::mouseClick(Child<QPushButton>(timing, QStringLiteral("CmdOkay")),
                                      Qt::LeftButton);
                },
                &dialog);
            QTest::mouseClick(Child<QWidget>(dialog, QStringLiteral("ImgIcon")), Qt::LeftButton);
            // Leaves the options without saving them, so the setups count stays 0 and the timing
            // save stands alone.
            QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("CmdCancel")),
                              Qt::LeftButton);
        } else {
            // The button numbered LevelCount clears all levels, button 1 belongs to level 1.
            // Either way level 1 is emptied, so one check of Win serves both rows.
            const int row = action.endsWith(QStringLiteral("all")) ? LevelCount : 1;
            QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("CmdClear(%1)").arg(row)),
                              Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("CmdOkay")),
                              Qt::LeftButton);
        }
    });
    if (action.startsWith(QStringLiteral("scores"))) {
        dialogs.ShowScores();
    } else {
        dialogs.ShowOptions();
    }
    QCOMPARE(int(storage.SavedSetups.size()), setups);
    QCOMPARE(int(storage.SavedTimes.size()), timings);
    QCOMPARE(storage.ScoreSaves, scores);
    if (scores > 0) {
        QCOMPARE(temp.Settings.Scores[1].Win, 0);
    }
    // Nothing wrote the file behind the storage's back.
    QVERIFY(!QFile::exists(QString::fromStdString(temp.Settings.IniPath)));
}

}  // namespace zoruka::testing

QTEST_MAIN(zoruka::testing::SettingsDialogsTest)
#include "settings_dialogs_test.moc"
