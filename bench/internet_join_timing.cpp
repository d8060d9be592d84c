// From a guest's paste to a link that stands, sealed against unsealed, for
// bench/internet_join.sh, which runs the two ends in two homes of the simulated internet with
// a delay link between them. Both ends are the game's own links on the game's own sockets.
//
//   internet_join_timing host <sealed port> <plain port>
//     Hosts one sealed match and one plain match, each with a host link of its own that takes
//     guest after guest; prints "invitation <text>" (the sealed one, through the hosting's own
//     steps, its router asked) and "plain <join code>", then serves until it is killed.
//   internet_join_timing guest <invitation> <plain code> <address> <plain port> <rounds>
//     Joins both hosts in turn, rounds times each: the sealed one from the invitation read as
//     pasted (its address replaced by the given one, the delay link's), the plain one at the
//     given address and port with the code. For each join it measures the time from the paste
//     (or the press of Join) to the host's welcome, and prints "sealed <ms>" or "plain <ms>";
//     then each kind's median.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/recording_outside.h"
#include "engine/sources.h"
#include "link/guest_link.h"
#include "link/host_link.h"
#include "net/internet_hosting.h"
#include "net/internet_joining.h"
#include "net/linked_internet_services.h"

namespace zoruka {
namespace {

constexpr ProgramVersion Program{2, 0};
constexpr int CallWithinMs = 5000;

void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// A host machine without a window: a table, its link and the sockets it listens on.
struct HostMachine {
    explicit HostMachine(std::uint32_t code) {
        HostOptions options;
        options.Program = Program;
        options.JoinCode = code;
        Link = std::make_unique<HostLink>(MatchTable, Relay, LinkClock, options);
        Sockets = std::make_unique<HostSockets>(*Link, TransportLimits{},
                                                [](const LinkNotice& /*notice*/) {});
    }
    GameSettings Settings = InitialSettings();
    BoardScene Scene;
    SteadyTickSource Clock;
    SeededRandom Random{7};
    RecordingOutside Inner;
    RelayingOutside Relay{Inner};
    Table MatchTable{Settings, Scene, Clock, Random, Relay};
    SteadyTickSource LinkClock;
    std::unique_ptr<HostLink> Link;
    std::unique_ptr<HostSockets> Sockets;
};

// A guest machine without a window, for one join.
struct GuestMachine {
    explicit GuestMachine(std::uint32_t code) {
        GuestOptions options;
        options.Program = Program;
        options.JoinCode = code;
        Link = std::make_unique<GuestLink>(Settings, Scene, Outside, LinkClock, options);
        Sockets = std::make_unique<GuestSockets>(
            *Link, TransportLimits{},
            [this](const LinkNotice& notice) {
                Over = Over || notice.Kind != NoticeKind::Steady;
                Joined = Joined || notice.Kind == NoticeKind::Joined;
            },
            [this](JoinFailure /*why*/) { Over = true; });
    }
    GameSettings Settings = InitialSettings();
    BoardScene Scene;
    RecordingOutside Outside;
    SteadyTickSource LinkClock;
    std::unique_ptr<GuestLink> Link;
    std::unique_ptr<GuestSockets> Sockets;
    bool Joined = false;
    bool Over = false;
};

// Runs the event loop until done says so or the time is up.
bool RunUntil(const std::function<bool()>& done, int withinMs) {
    QElapsedTimer since;
    since.start();
    while (!done() && since.elapsed() < withinMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return done();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int Host(std::uint16_t sealedPort, std::uint16_t plainPort) {
    const std::unique_ptr<InternetServices> internet = MakeLinkedInternetServices();
    HostMachine sealed(123456);
    HostMachine plain(654321);
    if (!plain.Sockets->Listen(plainPort)) {
        Say(QStringLiteral("failed plain port"));
        return 1;
    }
    HostingOptions options;
    options.Port = sealedPort;
    InternetHosting hosting(*sealed.Sockets, sealed.Link->JoinCode(), *internet, options);
    QObject::connect(&hosting, &InternetHosting::InvitationReady,
                     [](const QString& text) { Say(QStringLiteral("invitation ") + text); });
    QObject::connect(&hosting, &InternetHosting::Failed,
                     [](HostingFailure why, const QString& detail) {
                         Say(QStringLiteral("failed %1 %2").arg(int(why)).arg(detail));
                         QCoreApplication::exit(1);
                     });
    hosting.Start();
    Say(QStringLiteral("plain %1").arg(plain.Link->JoinCode()));
    return QCoreApplication::exec();
}

int Guest(const QString& pasted, std::uint32_t plainCode, const QString& address,
          std::uint16_t plainPort, int rounds) {
    const std::unique_ptr<InternetServices> internet = MakeLinkedInternetServices();
    std::vector<double> sealed;
    std::vector<double> plain;
    for (int round = 0; round < rounds; ++round) {
        {
            QElapsedTimer since;
            since.start();
            InternetJoining joining(*internet);
            std::optional<Invitation> invitation = joining.Read(pasted);
            // The same port, through the delay link.
            const std::optional<InvitationEndpoint> relay =
                invitation ? EndpointOf(QHostAddress(address), invitation->Endpoints.front().Port)
                           : std::nullopt;
            if (!relay) {
                Say(QStringLiteral("failed to read the invitation"));
                return 1;
            }
            invitation->Endpoints = {*relay};
            GuestMachine guest(invitation->JoinCode);
            joining.Join(*guest.Sockets, *invitation, CallWithinMs);
            if (!RunUntil([&] { return guest.Joined || guest.Over; }, CallWithinMs) ||
                !guest.Joined) {
                Say(QStringLiteral("failed sealed join"));
                return 1;
            }
            sealed.push_back(static_cast<double>(since.nsecsElapsed()) / 1e6);
            Say(QStringLiteral("sealed %1").arg(sealed.back(), 0, 'f', 1));
            guest.Link->Leave();
            RunUntil([] { return false; }, 100);
        }
        {
            QElapsedTimer since;
            since.start();
            GuestMachine guest(plainCode);
            guest.Sockets->Join(address, plainPort, CallWithinMs);
            if (!RunUntil([&] { return guest.Joined || guest.Over; }, CallWithinMs) ||
                !guest.Joined) {
                Say(QStringLiteral("failed plain join"));
                return 1;
            }
            plain.push_back(static_cast<double>(since.nsecsElapsed()) / 1e6);
            Say(QStringLiteral("plain %1").arg(plain.back(), 0, 'f', 1));
            guest.Link->Leave();
            RunUntil([] { return false; }, 100);
        }
    }
    Say(QStringLiteral("median sealed %1 ms, plain %2 ms, sealed - plain %3 ms")
            .arg(Median(sealed), 0, 'f', 1)
            .arg(Median(plain), 0, 'f', 1)
            .arg(Median(sealed) - Median(plain), 0, 'f', 1));
    return 0;
}

}  // namespace
}  // namespace zoruka

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("host")) {
        return zoruka::Host(static_cast<std::uint16_t>(args[2].toUInt()),
                            static_cast<std::uint16_t>(args[3].toUInt()));
    }
    if (args.size() == 7 && args[1] == QLatin1String("guest")) {
        return zoruka::Guest(args[2], args[3].toUInt(), args[4],
                             static_cast<std::uint16_t>(args[5].toUInt()), args[6].toInt());
    }
    std::fprintf(stderr,
                 "usage: internet_join_timing host <sealed port> <plain port>\n"
                 "       internet_join_timing guest <invitation> <plain code> <address> "
                 "<plain port> <rounds>\n");
    return 2;
}
