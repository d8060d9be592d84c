// End-to-end check on a real X server: starts the zoruka program and looks at its title
// screen, then starts a match between two computer sides in a board window of its own and
// looks at the board during play; with "whole" it plays the match to its end and looks at
// the result, with "opening" it stops the match there. Then it opens the About box. Last it
// shows the board at 200 %; with "large" it does only that.
// Screenshots go to the folder given.
//
//   e2e_harness <zoruka executable> <screenshot folder> whole|opening|large
//
// The match is the same every run: the deal and the computer's choices come from a fixed
// seed, and the clock moves one master clock period at each beat of the master clock, so the
// machine's load cannot change what happens when.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/match_clock.h"
#include "engine/sources.h"
#include "window/board_view.h"
#include "window/board_window.h"
#include "window/message_boxes.h"
#include "window/stand_in_services.h"

namespace zoruka {
namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) {
        ++failures;
    }
}

// A screenshot with the board's top left at origin, read in board pixels.
struct Shot {
    QImage Image;
    QPoint Origin;  // device pixels
    qreal Scale = 1;

    QColor At(int x, int y) const {
        return Image.pixelColor(Origin.x() + static_cast<int>(x * Scale),
                                Origin.y() + static_cast<int>(y * Scale));
    }
    bool Any(const Rect& r, bool (*test)(const QColor&)) const {
        for (int y = r.Top; y < r.Top + r.Height; ++y) {
            for (int x = r.Left; x < r.Left + r.Width; ++x) {
                if (test(At(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }
};

bool IsGreen(const QColor& c) {
    return c == QColor(0, 128, 0);
}
bool IsNotGreen(const QColor& c) {
    return !IsGreen(c);
}
bool IsYellow(const QColor& c) {
    return c.red() > 220 && c.green() > 190 && c.blue() < 90;
}
bool IsWhite(const QColor& c) {
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}
bool IsBlueBack(const QColor& c) {
    return c.blue() > 120 && c.blue() > c.red() + 60;
}

QImage GrabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The board is the one area of board green on the screen: its bounding box.
std::optional<QRect> FindBoard(const QImage& screen) {
    QRect box;
    for (int y = 0; y < screen.height(); y += 2) {
        for (int x = 0; x < screen.width(); x += 2) {
            if (IsGreen(screen.pixelColor(x, y))) {
                box = box.united(QRect(x, y, 2, 2));
            }
        }
    }
    return box.isEmpty() ? std::nullopt : std::optional<QRect>(box);
}

void Save(const QImage& image, const QString& folder, const char* name) {
    const QString path = folder + "/" + name;
    image.save(path);
    std::printf("     screenshot %s\n", qPrintable(path));
}

void WaitFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void CheckTheProgramsTitleScreen(const QString& program, const QString& folder, qreal scale) {
    QProcess game;
    game.start(program, {});
    Check(game.waitForStarted(10000), "the program starts");
    std::optional<QRect> board;
    QImage screen;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        WaitFor(250);
        screen = GrabScreen();
        board = FindBoard(screen);
        // The title in the middle means the first paint is complete.
        if (board && board->width() >= 634 * scale - 2 &&
            Shot{screen, board->topLeft(), scale}.Any({192, 136, 240, 120}, IsYellow)) {
            break;
        }
    }
    Save(screen, folder, "title-screen.png");
    Check(board.has_value(), "a green board appears on the screen");
    if (board) {
        const int w = static_cast<int>(634 * scale);
        const int h = static_cast<int>(436 * scale);
        Check(qAbs(board->width() - w) <= 2 && qAbs(board->height() - h) <= 2,
              "the board is 634 x 436 pixels at the scale");
        const Shot shot{screen, board->topLeft(), scale};
        Check(shot.Any({192, 136, 240, 120}, IsYellow), "the title is yellow lettering");
        Check(shot.Any({252, 272, 125, 25}, IsNotGreen), "the Start button is below the title");
        Check(IsBlueBack(shot.At(60, 342)) && IsBlueBack(shot.At(524, 54)),
              "both hand piles show card backs");
        Check(IsGreen(shot.At(180, 330)), "no field cards before a match");
    }
    game.kill();
    game.waitForFinished(5000);
}

// The settings file of a quick match: two computer sides with short timings.
class QuickMatchSettings final : public SettingsStorage {
  public:
    void Load(GameSettings& s) override {
        s.Device = {DevicePaso, DevicePaso};
        s.Times[0] = {60, 60, 200, 400, 0, 0};
    }
    void SaveSetup(const GameSettings& /*settings*/) override {}
    void SaveView(const GameSettings& /*settings*/) override {}
    void SaveNetwork(const GameSettings& /*settings*/) override {}
    void SaveInternet(const GameSettings& /*settings*/) override {}
    void SaveTimes(GameSettings& /*settings*/, RandomSource& /*random*/) override {}
    void SaveScores(GameSettings& /*settings*/, RandomSource& /*random*/) override {}
};

// A settings file with the board at 200 % and both sides at the keyboard.
class LargeBoardSettings final : public SettingsStorage {
  public:
    void Load(GameSettings& s) override {
        s.Zoom = 200;
        s.Device = {DeviceKeybd, DeviceKeybd};
    }
    void SaveSetup(const GameSettings& /*settings*/) override {}
    void SaveView(const GameSettings& /*settings*/) override {}
    void SaveNetwork(const GameSettings& /*settings*/) override {}
    void SaveInternet(const GameSettings& /*settings*/) override {}
    void SaveTimes(GameSettings& /*settings*/, RandomSource& /*random*/) override {}
    void SaveScores(GameSettings& /*settings*/, RandomSource& /*random*/) override {}
};

// Paints what is pending at once, then grabs the board from the screen.
Shot GrabBoard(BoardWindow& window) {
    window.Board()->repaint();
    const QPoint topLeft = window.Board()->mapToGlobal(QPoint(0, 0));
    QScreen* screen = window.screen();
    const QImage image = screen->grabWindow(0).toImage();
    const qreal scale = image.devicePixelRatio();
    return {image,
            QPoint(static_cast<int>(topLeft.x() * scale), static_cast<int>(topLeft.y() * scale)),
            scale};
}

// Each shown control's picture is on the screen, each hidden one is not.
void CheckBoardMatchesScene(const Shot& shot, const BoardScene& scene) {
    bool fieldOk = true;
    for (int i = 0; i < 8; ++i) {
        const Rect r = scene.BoundsOnBoard(BaPic(i));
        const QColor top = shot.At(r.Left + 35, r.Top + 3);
        fieldOk = fieldOk && (scene.IsShown(BaPic(i)) ? IsWhite(top) : IsGreen(top));
    }
    Check(fieldOk, "field cards show as white faces exactly where the scene has them");
    bool pilesOk = true;
    bool anyPile = false;
    for (int i = 0; i < 8; ++i) {
        if (scene.IsShown(DaiPic(i))) {
            anyPile = true;
            pilesOk = pilesOk && shot.Any(scene.BoundsOnBoard(DaiPic(i)), IsWhite);
        }
    }
    Check(anyPile && pilesOk, "the centre piles show their cards");
}

void PlayToTheEnd(BoardWindow& window, const QString& folder, const QElapsedTimer& waited) {
    while (window.MatchTable().Record.State != StateIdle && waited.elapsed() < 180000) {
        WaitFor(100);
    }
    Check(window.MatchTable().Record.State == StateIdle, "the match ends");
    const Shot result = GrabBoard(window);
    Save(result.Image, folder, "result.png");
    const BoardScene& scene = window.MatchTable().Scene;
    bool resultsOk = true;
    int shown = 0;
    for (int picture : {MsgWinPic, MsgLosePic, MsgDrawPic}) {
        if (scene.IsShown(picture)) {
            ++shown;
            resultsOk = resultsOk && result.Any(scene.BoundsOnBoard(picture), IsYellow);
        }
    }
    Check(shown > 0 && resultsOk, "the result is shown in yellow lettering");
    Check(result.Any({252, 204, 125, 25}, IsNotGreen), "the Start button is back at the result");
}

void CheckTheAboutBox(BoardWindow& window, const QString& folder) {
    bool greyBox = false;
    QTimer::singleShot(500, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) {
            return;
        }
        const QImage shot = box->screen()->grabWindow(0).toImage();
        Save(shot, folder, "about.png");
        const qreal scale = shot.devicePixelRatio();
        const QPoint inside = box->mapToGlobal(QPoint(200, 60)) * scale;
        greyBox = shot.pixelColor(inside) == QColor(192, 192, 192);
        box->close();
    });
    window.Menus().About->trigger();
    Check(greyBox, "the About box is light grey and closes");
}

constexpr std::uint64_t MatchSeed = 20261220;

void PlayAMatch(const QString& folder, bool whole) {
    QuickMatchSettings storage;
    NoHelpViewer help;
    NoWaveOutput wave;
    PlainMessageBoxes boxes;
    NoGameDialogs dialogs;
    ManualTickSource clock;
    SeededRandom random(MatchSeed);
    GameSettings settings = InitialSettings();
    BoardWindow window(settings, {storage, help, wave, boxes, dialogs, clock, random});
    int beats = 0;
    QObject::connect(&window.MasterClock(), &QTimer::timeout, [&] {
        clock.Advance(MasterClockPeriod);
        ++beats;
    });
    window.show();
    Check(QTest::qWaitForWindowExposed(&window, 10000), "the board window is shown");
    QTest::keyClick(&window, Qt::Key_Return);
    Check(window.MatchTable().Record.State == StateCountdown, "Enter starts the match");

    // The first look is right after the flip, before a quick stalemate can end play again.
    QElapsedTimer waited;
    waited.start();
    while (window.MatchTable().Record.State != StatePlaying && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (window.MatchTable().Record.State == StatePlaying) {
        const Shot play = GrabBoard(window);
        Save(play.Image, folder, "match.png");
        CheckBoardMatchesScene(play, window.MatchTable().Scene);
    } else {
        Check(false, "the countdown ends in play");
    }

    if (whole) {
        PlayToTheEnd(window, folder, waited);
        std::printf("     the match took %d beats of the master clock\n", beats);
    } else {
        window.Menus().Stop->trigger();
        Check(window.MatchTable().Record.State == StateIdle, "Stop ends the match");
    }
    CheckTheAboutBox(window, folder);
}

// The board at 200 %, drawn from the same scene, with the keys beside the cards. Where the
// screen has no room for it the window comes as large as the screen's free area allows; the
// whole window and the whole board are on the screen either way.
void ShowTheLargeBoard(const QString& folder) {
    LargeBoardSettings storage;
    NoHelpViewer help;
    NoWaveOutput wave;
    PlainMessageBoxes boxes;
    NoGameDialogs dialogs;
    SteadyTickSource clock;
    SeededRandom random(MatchSeed);
    GameSettings settings = InitialSettings();
    BoardWindow window(settings, {storage, help, wave, boxes, dialogs, clock, random});
    window.show();
    Check(QTest::qWaitForWindowExposed(&window, 10000), "the large board window is shown");
    WaitFor(500);
    const QRect screen = window.screen()->availableGeometry();
    const int zoom = window.Board()->ShownZoom();
    std::printf("     screen %d x %d, board at %d %%\n", screen.width(), screen.height(), zoom);
    Shot shot = GrabBoard(window);
    shot.Scale *= zoom / 100.0;
    // Where the board's top left is on the screen, and not the view's.
    const QRect onView = window.Board()->OnWidget({0, 0, BoardWidth, BoardHeight});
    shot.Origin += onView.topLeft() * shot.Image.devicePixelRatio();
    const QString name =
        QStringLiteral("board-200-on-%1x%2.png").arg(screen.width()).arg(screen.height());
    Save(shot.Image, folder, qPrintable(name));
    Check(screen.contains(window.frameGeometry()), "the whole large window is on the screen");
    const int frame = window.frameGeometry().height() - window.geometry().height();
    const int fits =
        std::min(screen.width() * 100 / BoardWidth,
                 (screen.height() - frame - window.menuBar()->height()) * 100 / BoardHeight);
    Check(zoom == std::min(200, fits),
          "the board is at 200 % where it fits, else as large as the screen allows");
    const std::optional<QRect> found = FindBoard(shot.Image);
    Check(found && shot.Image.rect().contains(*found) &&
              qAbs(found->width() * 436 - found->height() * 634) <= 2 * 634,
          "the whole board is on the screen, in its own shape");
    Check(shot.Any({192, 136, 240, 120}, IsYellow), "the title is where the scene has it, large");
    Check(IsBlueBack(shot.At(60, 342)) && IsBlueBack(shot.At(524, 54)),
          "both hand piles are where the scene has them");
    bool capsOk = true;
    for (const KeyCap& cap : KeyCaps(window.MatchTable().Settings)) {
        const Rect place = window.Board()->KeyCapPlace(cap);
        capsOk = capsOk && !IsGreen(shot.At(place.Left + 3, place.Top + 3));
    }
    Check(capsOk, "every key cap shows beside the cards and piles");
}

}  // namespace
}  // namespace zoruka

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4 || (args[3] != "whole" && args[3] != "opening" && args[3] != "large")) {
        std::fprintf(
            stderr,
            "usage: e2e_harness <zoruka executable> <screenshot folder> whole|opening|large\n");
        return 2;
    }
    const QString& folder = args[2];
    QDir().mkpath(folder);
    const qreal scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    std::printf("device pixel ratio %.2f\n", scale);
    if (args[3] != "large") {
        zoruka::CheckTheProgramsTitleScreen(args[1], folder, scale);
        zoruka::PlayAMatch(folder, args[3] == "whole");
    }
    zoruka::ShowTheLargeBoard(folder);
    std::printf("%d failed\n", zoruka::failures);
    return zoruka::failures == 0 ? 0 : 1;
}
