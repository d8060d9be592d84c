// Hosting and joining over the internet, step by step, on real sockets on loopback with a
// router a test scripts (tests/support/stand_in_router.h): each step the host and the guest
// go through is told in order, each failure ends the hosting or the join with its own reason,
// and the router's mapping is removed whenever the hosting ends.

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <vector>

#include "engine/recording_outside.h"
#include "engine/sources.h"
#include "link/guest_link.h"
#include "link/host_link.h"
#include "net/internet_hosting.h"
#include "net/internet_joining.h"
#include "tests/support/stand_in_router.h"

namespace zoruka {
namespace {

using testing::RouterAnswer;

// The host's link and the InternetHosting under test are both given this code, so the code an
// invitation carries is the one the host was set up with. A guest is never given it directly: it
// takes the code out of the decoded invitation.
constexpr std::uint32_t Code = 424242;
// The limit handed to Join. The join test waits twice as long, 6000 ms, so that a call which runs
// to its limit can still tell its failure before the test gives up.
constexpr int CallWithinMs = 3000;

// Short timings for the host's and the guest's links alike, so that a test does not sit through
// the usual waits. What is not set here keeps its default.
LinkTimings Quick() {
    LinkTimings t;
    t.PingEvery = 100;
    t.HelloWithin = 2000;
    t.WrongCodeDelay = 50;
    return t;
}

// A host machine without a window, its link on sockets of its own.
struct Host {
    // The members below have their initializers run before this body, so MatchTable, Relay and
    // LinkClock are ready when the link is made. The sockets come second because they work on the
    // link.
    Host() {
        HostOptions options;
        options.Timings = Quick();
        options.Program = {2, 0};
        options.JoinCode = Code;
        Link = std::make_unique<HostLink>(MatchTable, Relay, LinkClock, options);
        Sockets = std::make_unique<HostSockets>(*Link, TransportLimits{},
                                                [](const LinkNotice& /*notice*/) {});
    }
    GameSettings Settings = InitialSettings();
    BoardScene Scene;
    SteadyTickSource Clock;
    SeededRandom Random{3};
    RecordingOutside Inner;
    // Built from Inner, and in turn handed to MatchTable, so these three must stay declared in
    // this order.
    RelayingOutside Relay{Inner};
    Table MatchTable{Settings, Scene, Clock, Random, Relay};
    SteadyTickSource LinkClock;
    // Link and Sockets are declared last so that they are destroyed first, sockets before link,
    // while the table, the relay and the clock they were built on are still there.
    std::unique_ptr<HostLink> Link;
    std::unique_ptr<HostSockets> Sockets;
};

// A guest machine without a window, for the join code an invitation gave.
struct Guest {
    // The code comes from the invitation that was read, so the greeting also tests that the code
    // came through it. The notice callback holds this, so a Guest has to stay where it was built.
    explicit Guest(std::uint32_t code) {
        GuestOptions options;
        options.Timings = Quick();
        options.Program = {2, 0};
        options.JoinCode = code;
        Link = std::make_unique<GuestLink>(Settings, Scene, Outside, LinkClock, options);
        Sockets = std::make_unique<GuestSockets>(
            *Link, TransportLimits{},
            [this](const LinkNotice& notice) { Notices.push_back(notice.Kind); },
            [](JoinFailure /*why*/) {});
    }
    // Searches all the notices instead of looking at the last one, so a notice that comes after
    // the joining does not hide it. Once true, it stays true.
    bool Joined() const {
        return std::find(Notices.begin(), Notices.end(), NoticeKind::Joined) != Notices.end();
    }
    GameSettings Settings = InitialSettings();
    BoardScene Scene;
    RecordingOutside Outside;
    SteadyTickSource LinkClock;
    std::unique_ptr<GuestLink> Link;
    std::unique_ptr<GuestSockets> Sockets;
    std::vector<NoticeKind> Notices;
};

// Each step's start and end, and the failure, in the order they were told: "+Step", "=Step",
// "!Failure".
template <typename Orchestrator, typename Step, typename Failure>
struct Steps {
    // Hears only what is told after it is built, so it must be made before the orchestrator is
    // started or asked to read anything. The number after the sign is the enum's value: a step of
    // value 2 gives "+2" and then "=2".
    explicit Steps(Orchestrator& run) {
        QObject::connect(&run, &Orchestrator::StepStarted, [this](Step step) {
            Told.push_back(QStringLiteral("+%1").arg(int(step)));
        });
        QObject::connect(&run, &Orchestrator::StepDone, [this](Step step, const QString&) {
            Told.push_back(QStringLiteral("=%1").arg(int(step)));
        });
        QObject::connect(&run, &Orchestrator::Failed, [this](Failure why, const QString&) {
            Told.push_back(QStringLiteral("!%1").arg(int(why)));
            // Only a failure sets this. A hosting that has reached Waiting leaves it false, which
            // is how the tests tell the two outcomes apart.
            Over = true;
        });
    }
    QStringList Told;
    bool Over = false;
};
using HostSteps = Steps<InternetHosting, HostingStep, HostingFailure>;
using JoinSteps = Steps<InternetJoining, JoiningStep, JoiningFailure>;

// These helpers must write exactly what Steps writes, since expected and told lists are compared
// as strings. The enum's type picks the overload, so the hosting and joining rows can use the same
// three names.
QString Start(HostingStep step) {
    return QStringLiteral("+%1").arg(int(step));
}
QString Done(HostingStep step) {
    return QStringLiteral("=%1").arg(int(step));
}
// Takes the reason, not the step. The step that failed is the last one in the list with a "+" and
// no "=".
QString Fails(HostingFailure why) {
    return QStringLiteral("!%1").arg(int(why));
}
QString Start(JoiningStep step) {
    return QStringLiteral("+%1").arg(int(step));
}
QString Done(JoiningStep step) {
    return QStringLiteral("=%1").arg(int(step));
}
QString Fails(JoiningFailure why) {
    return QStringLiteral("!%1").arg(int(why));
}

// A port on loopback where nobody listens.
quint16 DeadPort() {
    QTcpServer server;
    // Port 0 lets the system choose a free port. The number is read before the server is destroyed
    // on return, which closes the port, so a later call there finds no listener.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

class InternetPlayTest : public QObject {
    Q_OBJECT

  private slots:
    void eachWayTheHostingGoesIsToldStepByStep_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("useRouter");
        QTest::addColumn<bool>("givesSecret");
        QTest::addColumn<QStringList>("told");
        using S = HostingStep;
        using F = HostingFailure;
        QTest::newRow("the router maps the port")
            << int(RouterAnswer::Maps) << true << true << QStringList{Start(S::Listening),
                                                                      Done(S::Listening),
                                                                      Start(S::AskingRouter),
                                                                      Done(S::AskingRouter),
                                                                      Start(S::CheckingAddress),
                                                                      Done(S::CheckingAddress),
                                                                      Start(S::WritingInvitation),
                                                                      Done(S::WritingInvitation),
                                                                      Start(S::Waiting)};
        QTest::newRow("no router answers")
            << int(RouterAnswer::NoRouter) << true << true
            << QStringList{Start(S::Listening), Done(S::Listening), Start(S::AskingRouter),
                           Fails(F::NoRouter)};
        QTest::newRow("the router refuses")
            << int(RouterAnswer::Refused) << true << true
            << QStringList{Start(S::Listening), Done(S::Listening), Start(S::AskingRouter),
                           Fails(F::Refused)};
        // The mapping has already been made when the address turns out not to be public, so this
        // row also needs it removed again: the test expects the log to show nothing open after a
        // failure.
        QTest::newRow("the router is behind carrier-grade NAT")
            << int(RouterAnswer::NotPublic) << true << true
            << QStringList{Start(S::Listening),   Done(S::Listening),        Start(S::AskingRouter),
                           Done(S::AskingRouter), Start(S::CheckingAddress), Fails(F::NotPublic)};
        // AskingRouter is missing from the list altogether, so the scripted answer plays no part.
        // The check goes by the machine's own addresses, none of which is public.
        QTest::newRow("no router asked, and no public address of its own")
            << int(RouterAnswer::Maps) << false << true
            << QStringList{Start(S::Listening), Done(S::Listening), Start(S::CheckingAddress),
                           Fails(F::NoPublicAddress)};
        // The secret is needed only when the invitation is written, after the router has mapped
        // the port. The failure therefore comes late and must undo the mapping.
        QTest::newRow("the system gives no secret")
            << int(RouterAnswer::Maps) << true << false
            << QStringList{Start(S::Listening),         Done(S::Listening),
                           Start(S::AskingRouter),      Done(S::AskingRouter),
                           Start(S::CheckingAddress),   Done(S::CheckingAddress),
                           Start(S::WritingInvitation), Fails(F::NoSecret)};
    }
    void eachWayTheHostingGoesIsToldStepByStep() {
        QFETCH(int, answer);
        QFETCH(bool, useRouter);
        QFETCH(bool, givesSecret);
        QFETCH(QStringList, told);
        // The services and the host are declared before the hosting that works on them, so they
        // outlive it and the log can still be read once it is gone.
        testing::StandInServices parts;
        parts.Answer = static_cast<RouterAnswer>(answer);
        parts.GivesSecret = givesSecret;
        Host host;
        HostingOptions options;
        options.UseRouter = useRouter;
        // Addresses of this machine that the internet does not reach.
        options.OwnAddresses = {QHostAddress(QStringLiteral("192.168.1.20")),
                                QHostAddress(QStringLiteral("fe80::1")), QHostAddress::LocalHost};
        // Held by pointer so that the test can destroy it midway and then look at what it left
        // behind.
        auto hosting = std::make_unique<InternetHosting>(*host.Sockets, Code, parts, options);
        HostSteps steps(*hosting);
        QCOMPARE(hosting->Steps().front(), HostingStep::Listening);
        QCOMPARE(hosting->Steps().back(), HostingStep::Waiting);
        // The plan is known before Start: Listening, AskingRouter, CheckingAddress,
        // WritingInvitation and Waiting make five, and without the router there are four.
        QCOMPARE(hosting->Steps().size(), std::size_t{useRouter ? 5u : 4u});
        hosting->Start();
        QTRY_COMPARE(steps.Told.size(), told.size());
        // The wait above ends as soon as the count is right. These 20 ms give a step told too many
        // the time to arrive and fail the comparison.
        QTest::qWait(20);
        QCOMPARE(steps.Told, told);
        if (steps.Over) {
            // A hosting that failed opens nothing, here or on the router.
            QVERIFY(!parts.Log->Open);
            QVERIFY(hosting->InvitationText().isEmpty());
            QTcpSocket caller;
            caller.connectToHost(QHostAddress::LocalHost, host.Sockets->Port());
            QVERIFY(!caller.waitForConnected(500));
        } else {
            QVERIFY(parts.Log->Open);
            const DecodedInvitation read =
                DecodeInvitation(hosting->InvitationText().toStdString());
            QCOMPARE(read.Problem, InvitationProblem::None);
            QCOMPARE(read.Value.JoinCode, Code);
            QCOMPARE(read.Value.Endpoints.size(), std::size_t{1});
            // The endpoint is loopback with the host's own port, so an invitation made here leads
            // straight back to the host's sockets. The join test relies on this to connect without
            // a real router.
            QCOMPARE(AddressOf(read.Value.Endpoints[0]), QHostAddress(QHostAddress::LocalHost));
            QCOMPARE(read.Value.Endpoints[0].Port, host.Sockets->Port());
        }
        hosting.reset();
        // A hosting that is still waiting has its mapping open until here, so for that row it is
        // the destruction that must remove it. A failed one had already closed it.
        QCOMPARE(parts.Log->Alive, 0);
        QVERIFY(!parts.Log->Open);
    }

    void theMappingGoesWhenTheHostingEnds_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("the host leaves") << QStringLiteral("stop");
        QTest::newRow("the program ends") << QStringLiteral("destroy");
        // Here the mapping is lost from the router's side, so the hosting must end by itself with
        // PortLost and not wait to be stopped.
        QTest::newRow("the router stops renewing") << QStringLiteral("lost");
    }
    void theMappingGoesWhenTheHostingEnds() {
        QFETCH(QString, end);
        testing::StandInServices parts;
        Host host;
        auto hosting =
            std::make_unique<InternetHosting>(*host.Sockets, Code, parts, HostingOptions{});
        HostSteps steps(*hosting);
        QSignalSpy invited(hosting.get(), &InternetHosting::InvitationReady);
        hosting->Start();
        QTRY_COMPARE(invited.size(), 1);
        QVERIFY(parts.Log->Open);
        if (end == QLatin1String("stop")) {
            hosting->Stop();
            // Checked with no wait in between: Stop has to remove the mapping before it returns,
            // and just once.
            QCOMPARE(parts.Log->Removes, 1);
        } else if (end == QLatin1String("lost")) {
            parts.Last->Lose();
            QCOMPARE(steps.Told.back(), Fails(HostingFailure::PortLost));
        } else {
            // Destroying the hosting without calling Stop must remove the mapping as well. The log
            // is reached through parts, which is still alive.
            hosting.reset();
            QCOMPARE(parts.Log->Alive, 0);
            QVERIFY(!parts.Log->Open);
            return;
        }
        QVERIFY(!parts.Log->Open);
        // Nobody is let in any more.
        QTcpSocket caller;
        caller.connectToHost(QHostAddress::LocalHost, host.Sockets->Port());
        QVERIFY(!caller.waitForConnected(500));
    }

    // The paste column is either a keyword that the test turns into an invitation, a pattern with
    // "%1" where the invitation's text goes, or, when it is neither, the pasted text itself.
    void eachWayTheJoinGoesIsToldStepByStep_data() {
        QTest::addColumn<QString>("paste");
        QTest::addColumn<QStringList>("told");
        using S = JoiningStep;
        using F = JoiningFailure;
        const QStringList joins{Start(S::ReadingInvitation), Done(S::ReadingInvitation),
                                Start(S::Connecting),        Done(S::Connecting),
                                Start(S::Sealing),           Done(S::Sealing),
                                Start(S::Greeting),          Done(S::Greeting)};
        QTest::newRow("the host's invitation") << QStringLiteral("invitation") << joins;
        QTest::newRow("pasted with blanks and a line end") << QStringLiteral(" \t%1\r\n") << joins;
        // Expects the same list as a plain join: an address that does not answer is neither a
        // failure nor a second Connecting step as long as a later one does.
        QTest::newRow("a dead address first, then the host's")
            << QStringLiteral("dead first") << joins;
        QTest::newRow("one character changed")
            << QStringLiteral("changed")
            << QStringList{Start(S::ReadingInvitation), Fails(F::Damaged)};
        QTest::newRow("cut short")
            << QStringLiteral("cut") << QStringList{Start(S::ReadingInvitation), Fails(F::Damaged)};
        QTest::newRow("another version")
            << QStringLiteral("ZRK2-AAAA")
            << QStringList{Start(S::ReadingInvitation), Fails(F::OtherVersion)};
        QTest::newRow("no invitation at all")
            << QStringLiteral("see you at eight")
            << QStringList{Start(S::ReadingInvitation), Fails(F::NotAnInvitation)};
        // The text itself is sound and decodes, but reading still fails, so a join with nowhere to
        // call never gets to Connecting.
        QTest::newRow("an invitation without an address")
            << QStringLiteral("no address")
            << QStringList{Start(S::ReadingInvitation), Fails(F::NoAddress)};
        // The address is right, so Connecting is done. The key is first put to use in Sealing, and
        // the failure belongs to that step.
        QTest::newRow("another hosting's key")
            << QStringLiteral("other key")
            << QStringList{Start(S::ReadingInvitation), Done(S::ReadingInvitation),
                           Start(S::Connecting),        Done(S::Connecting),
                           Start(S::Sealing),           Fails(F::WrongKey)};
        QTest::newRow("nobody at the address")
            << QStringLiteral("dead")
            << QStringList{Start(S::ReadingInvitation), Done(S::ReadingInvitation),
                           Start(S::Connecting), Fails(F::HostNotAnswering)};
    }
    void eachWayTheJoinGoesIsToldStepByStep() {
        QFETCH(QString, paste);
        QFETCH(QStringList, told);
        testing::StandInServices parts;
        Host host;
        InternetHosting hosting(*host.Sockets, Code, parts, HostingOptions{});
        QSignalSpy invited(&hosting, &InternetHosting::InvitationReady);
        hosting.Start();
        // Every row has a live host waiting, even those that fail at reading, because their text
        // is made from this host's real invitation.
        QTRY_COMPARE(invited.size(), 1);
        const std::string text = hosting.InvitationText().toStdString();
        Invitation invitation = DecodeInvitation(text).Value;
        const InvitationEndpoint dead = *EndpointOf(QHostAddress::LocalHost, DeadPort());
        QString pasted;
        if (paste == QLatin1String("invitation")) {
            pasted = QString::fromStdString(text);
        } else if (paste.contains(QLatin1String("%1"))) {
            pasted = paste.arg(QString::fromStdString(text));
        } else if (paste == QLatin1String("dead first")) {
            // Put in front so that it is tried before the host's own address.
            invitation.Endpoints.insert(invitation.Endpoints.begin(), dead);
            pasted = QString::fromStdString(EncodeInvitation(invitation));
        } else if (paste == QLatin1String("dead")) {
            invitation.Endpoints = {dead};
            pasted = QString::fromStdString(EncodeInvitation(invitation));
        } else if (paste == QLatin1String("changed")) {
            std::string changed = text;
            // Swaps the middle character for a different one whatever it was: 'A' becomes 'B' and
            // anything else becomes 'A'. This row and the cut one spoil the finished text, while
            // the others change the invitation and encode it anew, so that only its content is
            // wrong.
            changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
            pasted = QString::fromStdString(changed);
        } else if (paste == QLatin1String("cut")) {
            pasted = QString::fromStdString(text.substr(0, text.size() - 3));
        } else if (paste == QLatin1String("no address")) {
            invitation.Endpoints.clear();
            pasted = QString::fromStdString(EncodeInvitation(invitation));
        } else if (paste == QLatin1String("other key")) {
            // Flips the lowest bit of the first byte, 5 to 4 or 4 to 5, so the key is sure to
            // differ from the host's whatever was drawn.
            invitation.Secret.Bytes[0] ^= 1;
            pasted = QString::fromStdString(EncodeInvitation(invitation));
        } else {
            pasted = paste;
        }

        InternetJoining joining(parts);
        // Listens before Read, because reading is itself the first step told.
        JoinSteps steps(joining);
        const std::optional<Invitation> read = joining.Read(pasted);
        std::unique_ptr<Guest> guest;
        // Without an invitation there is no join code to build a guest with, so guest stays null
        // and the list must already be complete.
        if (read) {
            guest = std::make_unique<Guest>(read->JoinCode);
            joining.Join(*guest->Sockets, *read, CallWithinMs);
            QTRY_VERIFY_WITH_TIMEOUT(steps.Over || guest->Joined(), 2 * CallWithinMs);
            if (guest->Joined()) {
                // The Joined notice goes to the guest's own callback and not to the joining, so
                // the test passes it on. The lists for a successful join end with Greeting done.
                joining.Joined();
            }
        }
        QCOMPARE(steps.Told, told);
        // The guest must be in exactly when the expected list ends with Greeting done, so a join
        // told as failed cannot have let it in. The null check covers the rows that end at
        // reading.
        QCOMPARE(guest != nullptr && guest->Joined(), told.endsWith(Done(JoiningStep::Greeting)));
    }
};

}  // namespace
}  // namespace zoruka

// Runs on a QCoreApplication, so no display is needed, yet there is an event loop for the sockets
// and the waits above.
QTEST_GUILESS_MAIN(zoruka::InternetPlayTest)
#include "internet_play_test.moc"
