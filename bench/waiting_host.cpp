// What a host costs while it waits: one board window (offscreen) with network play, measured
// over the same time on its title screen, hosting with nobody joined, and hosting again after
// a guest joined and left. Prints, for each, the CPU time used and the times the program woke
// (voluntary context switches: each is a sleep in the event loop that something ended).
//   QT_QPA_PLATFORM=offscreen build/bench/waiting_host [seconds]    (default 10)

#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/network_play.h"
#include "window/message_boxes.h"
#include "window/stand_in_services.h"

namespace zoruka {
namespace {

class SilentBoxes final : public MessageBoxes {
  public:
    void ShowMessage(const std::string& text) override { std::printf("box: %s\n", text.c_str()); }
};

struct Usage {
    double CpuMs = 0;
    long Wakes = 0;
};

Usage Now() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {ms(used.ru_utime) + ms(used.ru_stime), used.ru_nvcsw};
}

void RunFor(int milliseconds) {
    QElapsedTimer ran;
    ran.start();
    while (ran.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(milliseconds - ran.elapsed()));
    }
}

// Waits, settled, for the time given, and prints what the program used meanwhile.
void Measure(const char* what, int seconds) {
    RunFor(1000);
    const Usage before = Now();
    // One timer for the whole time: the measurement itself wakes the program once.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const Usage after = Now();
    std::printf("%-32s %8.2f ms of CPU, %5ld wake-ups in %d s\n", what, after.CpuMs - before.CpuMs,
                after.Wakes - before.Wakes, seconds);
}

QByteArray Frame(const GuestMessage& message) {
    const std::vector<std::uint8_t> bytes = EncodeGuestFrame(message);
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

}  // namespace
}  // namespace zoruka

int main(int argc, char* argv[]) {
    using namespace zoruka;
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    GameSettings settings = InitialSettings();
    settings.Sound = FlagOff;
    NoSettingsStorage storage;
    NoHelpViewer help;
    NoWaveOutput wave;
    SilentBoxes boxes;
    NoGameDialogs dialogs;
    SteadyTickSource clock;
    SeededRandom random(1);
    BoardWindow window(settings,
                       WindowServices{storage, help, wave, boxes, dialogs, clock, random});
    NetworkPlay play(window, settings, storage, boxes, ProgramVersion{2, 0});
    window.show();

    Measure("on the title screen", seconds);

    play.StartHosting(0, DeviceMouse, false);
    if (play.Host() == nullptr) {
        std::printf("could not listen on a port of 127.0.0.1\n");
        return 1;
    }
    Measure("hosting, nobody joined", seconds);

    // A guest joins, stays a moment and leaves with a goodbye.
    {
        QTcpSocket guest;
        guest.connectToHost(QStringLiteral("127.0.0.1"), play.ListeningPort());
        if (!guest.waitForConnected(2000)) {
            std::printf("the guest could not connect\n");
            return 1;
        }
        HelloMessage hello;
        hello.Program = {2, 0};
        hello.Code = play.Host()->JoinCode();
        guest.write(Frame(hello));
        guest.flush();
        QElapsedTimer waited;
        waited.start();
        while (play.Host()->State() != HostState::Joined && waited.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (play.Host()->State() != HostState::Joined) {
            std::printf("the guest was not welcomed\n");
            return 1;
        }
        RunFor(500);
        guest.write(Frame(ByeMessage{}));
        guest.flush();
        RunFor(200);
        guest.close();
    }
    Measure("hosting, the guest has left", seconds);
    return 0;
}
