// The board window against a bare Qt window that paints one green rectangle: start-up to the
// first painted board, the repaint after one play, and drawing the artwork. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <chrono>
#include <memory>

#include "art/card_art.h"
#include "engine/match_clock.h"
#include "engine/match_commands.h"
#include "engine/sources.h"
#include "window/board_view.h"
#include "window/board_window.h"
#include "window/message_boxes.h"
#include "window/stand_in_services.h"

namespace zoruka {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Paints = 0;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Paints;
        }
        return false;
    }
};

void ProcessUntilPainted(const PaintCounter& counter, int before) {
    while (counter.Paints == before) {
        QCoreApplication::processEvents();
    }
}

// The smallest window that shows the same board area: one green rectangle.
class BareWindow : public QWidget {
  public:
    BareWindow() { setFixedSize(BoardWidth, BoardHeight); }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), QColor(0, 128, 0));
    }
};

struct StandIns {
    NoSettingsStorage Storage;
    NoHelpViewer Help;
    NoWaveOutput Wave;
    PlainMessageBoxes Boxes;
    NoGameDialogs Dialogs;
    ManualTickSource Clock{1000};
    SeededRandom Random{1};
    GameSettings Settings = InitialSettings();
    WindowServices Services() { return {Storage, Help, Wave, Boxes, Dialogs, Clock, Random}; }
};

void BM_StartUpToFirstPaint_Board(benchmark::State& state) {
    StandIns standIns;
    for (auto _ : state) {
        BoardWindow window(standIns.Settings, standIns.Services());
        PaintCounter counter(window.Board());
        window.show();
        ProcessUntilPainted(counter, 0);
    }
}
BENCHMARK(BM_StartUpToFirstPaint_Board)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstPaint_Bare(benchmark::State& state) {
    for (auto _ : state) {
        BareWindow window;
        PaintCounter counter(&window);
        window.show();
        ProcessUntilPainted(counter, 0);
    }
}
BENCHMARK(BM_StartUpToFirstPaint_Bare)->Unit(benchmark::kMillisecond);

// A shown board in play, with a card in the lower side's first slot that fits the left pile.
struct PlayingBoard {
    PlayingBoard() : Window(Fakes.Settings, Fakes.Services()), Counter(Window.Board()) {
        Window.show();
        ProcessUntilPainted(Counter, 0);
        Window.Menus().Start->trigger();
        for (int step = 0; step < 4; ++step) {
            Fakes.Clock.Advance(CountdownStepTime);
            MasterClockTick(Window.MatchTable());
        }
        // The master clock stays off: only the press changes the board.
        Window.MatchTable().Outside.SwitchMasterClock(false);
        Window.ShowChanges();
        const int before = Counter.Paints;
        Window.Board()->update();
        ProcessUntilPainted(Counter, before);
    }
    void PutPlayableCard() {
        Table& table = Window.MatchTable();
        table.Record.PileTop = {5, 30};
        table.Record.FieldCard[0][0] = 19;
        table.Record.FoulUntil = {0, 0};
        table.Scene.ShowCard(BaPic(0), 19);
        Window.ShowChanges();
        const int before = Counter.Paints;
        ProcessUntilPainted(Counter, before);
    }

    StandIns Fakes;
    BoardWindow Window;
    PaintCounter Counter;
};

// A press that plays a card: the rules, the changed rectangles and their repaint. Only that
// is timed; putting the card back between presses is not.
void BM_RepaintAfterPlay_Board(benchmark::State& state) {
    PlayingBoard board;
    for (auto _ : state) {
        board.PutPlayableCard();
        const auto start = std::chrono::steady_clock::now();
        const int before = board.Counter.Paints;
        PressFieldCard(board.Window.MatchTable(),
                       LocalPress({0, 0}, board.Window.MatchTable().Scene.ShownCard(BaPic(0)),
                                  PileChoice::Either, PressDevice::Mouse));
        board.Window.ShowChanges();
        ProcessUntilPainted(board.Counter, before);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (board.Window.MatchTable().Record.FieldCard[0][0] != NoCard) {
        state.SkipWithError("the press did not play the card");
    }
}
BENCHMARK(BM_RepaintAfterPlay_Board)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bare window repainting the same two card-sized rectangles.
void BM_RepaintAfterPlay_Bare(benchmark::State& state) {
    BareWindow window;
    PaintCounter counter(&window);
    window.show();
    ProcessUntilPainted(counter, 0);
    for (auto _ : state) {
        const int before = counter.Paints;
        window.update(144, 312, 71, 96);
        window.update(144, 152, 71, 96);
        ProcessUntilPainted(counter, before);
    }
}
BENCHMARK(BM_RepaintAfterPlay_Bare)->Unit(benchmark::kMicrosecond);

void BM_RepaintWholeBoard_Board(benchmark::State& state) {
    PlayingBoard board;
    for (auto _ : state) {
        const int before = board.Counter.Paints;
        board.Window.Board()->update();
        ProcessUntilPainted(board.Counter, before);
    }
}
BENCHMARK(BM_RepaintWholeBoard_Board)->Unit(benchmark::kMicrosecond);

void BM_RepaintWholeBoard_Bare(benchmark::State& state) {
    BareWindow window;
    PaintCounter counter(&window);
    window.show();
    ProcessUntilPainted(counter, 0);
    for (auto _ : state) {
        const int before = counter.Paints;
        window.update();
        ProcessUntilPainted(counter, before);
    }
}
BENCHMARK(BM_RepaintWholeBoard_Bare)->Unit(benchmark::kMicrosecond);

// Drawing every picture and card once, at device pixel ratios 1 and 2: what a board shows
// over a run, each drawn the first time it is shown.
void BM_DrawAllArtwork(benchmark::State& state) {
    const qreal ratio = static_cast<qreal>(state.range(0));
    for (auto _ : state) {
        CardArt art(ratio);
        for (int code = 0; code < CardCount; ++code) {
            benchmark::DoNotOptimize(art.Card(code).cacheKey());
        }
        for (Picture picture : {Picture::Title, Picture::Foul, Picture::GoDown, Picture::GoUp,
                                Picture::GoLeft, Picture::GoRight, Picture::SignalStripes,
                                Picture::Win, Picture::Lose, Picture::Draw}) {
            benchmark::DoNotOptimize(art.PictureFor(picture).cacheKey());
        }
    }
}
BENCHMARK(BM_DrawAllArtwork)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zoruka

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
