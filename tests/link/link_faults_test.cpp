// What each link does with what it may not be sent: one goodbye naming the fault, a notice,
// and nothing sent or read after it; and the refusals of a hello.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/match_commands.h"
#include "tests/link/duel.h"

namespace zoruka {
namespace {

using testing::Duel;
using testing::DuelSetup;
using Bytes = std::vector<std::uint8_t>;

DuelSetup Quick() {
    DuelSetup setup;
    setup.Host.Device = {DeviceMouse, DevicePaso};
    return setup;
}

Bytes Concat(const std::vector<Bytes>& frames) {
    Bytes all;
    for (const Bytes& f : frames) {
        all.insert(all.end(), f.begin(), f.end());
    }
    return all;
}

template <typename Message, typename Decoder>
std::vector<Message> DecodeAll(const std::vector<Bytes>& frames, Decoder decode) {
    std::vector<Message> messages;
    for (const Bytes& f : frames) {
        messages.push_back(decode(std::span(f).subspan(2)).Value);
    }
    return messages;
}

// After the fault: exactly one goodbye, last, with the fault; one notice of it; and nothing
// sent however much more arrives.
template <typename Link, typename Message>
void ExpectClosedOnce(Duel& d, Link& link, const std::vector<Message>& sent, LinkFault fault,
                      const std::vector<LinkNotice>& notices, const std::string& what) {
    ASSERT_FALSE(sent.empty()) << what;
    EXPECT_EQ(sent.back(), Message{ByeMessage{fault}}) << what;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Message{ByeMessage{fault}}), 1) << what;
    int faulted = 0;
    for (const LinkNotice& n : notices) {
        faulted += n.Kind == NoticeKind::Faulted && n.Fault == fault ? 1 : 0;
    }
    EXPECT_EQ(faulted, 1) << what;
    link.Receive(EncodeGuestFrame(PingMessage{1}));
    link.Receive(EncodeHostFrame(PingMessage{1}));
    for (int i = 0; i < 5; ++i) {
        link.Beat();
        d.Clock.Advance(1000);
    }
    EXPECT_TRUE(link.TakeOutgoing().empty()) << what << ": nothing after the goodbye";
}

TEST(LinkFaults, TheHostClosesOnceOnEachFaultOfTheGuest) {
    struct Case {
        const char* What;
        bool Joined;
        std::vector<Bytes> Frames;
        LinkFault Fault;
    };
    const Bytes stamp = EncodeGuestFrame(StopRequestMessage{});
    const Case cases[] = {
        {"a press before hello",
         false,
         {EncodeGuestFrame(PressMessage{1, 0, 0, 5, PressAim::Either, 1})},
         LinkFault::WrongState},
        {"a second hello",
         true,
         {EncodeGuestFrame(HelloMessage{1, {2, 0}, 123456, 1})},
         LinkFault::WrongState},
        {"a sequence gap",
         true,
         {EncodeGuestFrame(PressMessage{2, 1, 0, 5, PressAim::Either, 1})},
         LinkFault::SequenceGap},
        {"a sequence repeated",
         true,
         {EncodeGuestFrame(IsseMessage{1, 1}), EncodeGuestFrame(IsseMessage{1, 1})},
         LinkFault::SequenceGap},
        {"a picture never sent",
         true,
         {EncodeGuestFrame(PressMessage{1, 1000, 0, 5, PressAim::Either, 1})},
         LinkFault::VersionAhead},
        {"a pong for no ping", true, {EncodeGuestFrame(PongMessage{999})}, LinkFault::UnknownNonce},
        {"a host's message", true, {EncodeHostFrame(BeepMessage{})}, LinkFault::WrongDirection},
        {"a frame too long", true, {{0, 65, 1}}, LinkFault::FrameTooLong},
        {"a short press", true, {{0, 3, 0x02, 0, 0}}, LinkFault::Truncated},
        {"fifty-one frames in a second", true, std::vector<Bytes>(51, stamp), LinkFault::Flood},
    };
    for (const Case& c : cases) {
        Duel d(Quick());
        if (c.Joined) {
            ASSERT_TRUE(d.Join()) << c.What;
        } else {
            d.Host.Connected();
        }
        d.Host.TakeOutgoing();
        d.Host.TakeNotices();
        // Whole, and in one piece: a fault found in the middle of a read ends it there.
        d.Host.Receive(Concat(c.Frames));
        const std::vector<HostMessage> sent = DecodeAll<HostMessage>(
            [&] {
                std::vector<Bytes> frames;
                for (OutgoingFrame& f : d.Host.TakeOutgoing()) {
                    frames.push_back(f.Bytes);
                }
                return frames;
            }(),
            DecodeHostFrame);
        ExpectClosedOnce(d, d.Host, sent, c.Fault, d.Host.TakeNotices(), c.What);
        EXPECT_TRUE(d.Host.PeerToClose()) << c.What;
        EXPECT_EQ(d.Host.State(), HostState::Listening) << c.What << ": listening on";
        EXPECT_FALSE(d.HostTable.Remote[1]) << c.What;
    }
}

TEST(LinkFaults, TheGuestClosesOnceOnEachFaultOfTheHost) {
    struct Case {
        const char* What;
        bool Joined;
        std::vector<Bytes> Frames;
        LinkFault Fault;
    };
    const auto pictureAt = [](std::uint32_t version) {
        PictureMessage p;
        p.Version = version;
        p.Board = TakePicture(BoardScene(), 0);
        return EncodeHostFrame(p);
    };
    const Case cases[] = {
        {"a picture before the welcome", false, {pictureAt(1)}, LinkFault::WrongState},
        {"a second welcome",
         true,
         {EncodeHostFrame(WelcomeMessage{1, {2, 0}})},
         LinkFault::WrongState},
        {"a picture no newer", true, {pictureAt(50), pictureAt(50)}, LinkFault::VersionNotRising},
        {"a guest's message", true, {EncodeGuestFrame(StampMessage{})}, LinkFault::WrongDirection},
        {"a pong for no ping", true, {EncodeHostFrame(PongMessage{77})}, LinkFault::UnknownNonce},
        {"an empty frame", true, {{0, 0}}, LinkFault::EmptyFrame},
        {"a trailing byte", true, {{0, 2, 0x46, 0}}, LinkFault::TrailingBytes},
    };
    for (const Case& c : cases) {
        Duel d(Quick());
        if (c.Joined) {
            ASSERT_TRUE(d.Join()) << c.What;
        } else {
            d.Guest.Connected();
        }
        d.Guest.TakeOutgoing();
        d.Guest.TakeNotices();
        for (const Bytes& frame : c.Frames) {
            d.Guest.Receive(frame);
        }
        std::vector<Bytes> frames;
        for (OutgoingFrame& f : d.Guest.TakeOutgoing()) {
            frames.push_back(f.Bytes);
        }
        ExpectClosedOnce(d, d.Guest, DecodeAll<GuestMessage>(frames, DecodeGuestFrame), c.Fault,
                         d.Guest.TakeNotices(), c.What);
        EXPECT_EQ(d.Guest.State(), GuestState::Closed) << c.What;
    }
}

TEST(LinkFaults, AWrongCodeIsRefusedAfterADelayAndThreeStopTheListening) {
    DuelSetup setup = Quick();
    setup.GuestCode = 654321;
    Duel d(setup);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(d.Host.WantsPeer());
        d.Host.Connected();
        d.Guest.Connected();
        d.RunFor(LinkTimings{}.WrongCodeDelay - 10);
        EXPECT_EQ(d.Guest.State(), GuestState::HelloSent) << "no answer before the delay";
        d.RunFor(30);
        ASSERT_EQ(d.Guest.State(), GuestState::Closed);
        ASSERT_FALSE(d.GuestNotices.empty());
        EXPECT_EQ(d.GuestNotices.back().Kind, NoticeKind::Refused);
        EXPECT_EQ(d.GuestNotices.back().Refusal, RefusalReason::WrongCode);
    }
    EXPECT_EQ(d.Host.State(), HostState::Stopped);
    EXPECT_FALSE(d.Host.WantsPeer());
    ASSERT_FALSE(d.HostNotices.empty());
    EXPECT_EQ(d.HostNotices.back().Kind, NoticeKind::ListeningStopped);
}

TEST(LinkFaults, AnotherVersionOrASecondGuestIsRefusedWithTheHostsVersions) {
    Duel d(Quick());
    ASSERT_TRUE(d.Join());
    const Bytes busy = d.Host.BusyRefusal();
    const HostMessage busyRefusal = RefusalMessage{RefusalReason::Busy, ProtocolVersion, {2, 0}};
    EXPECT_EQ(DecodeHostFrame(std::span(busy).subspan(2)).Value, busyRefusal);

    Duel other(Quick());
    other.Host.Connected();
    other.Host.Receive(EncodeGuestFrame(HelloMessage{ProtocolVersion + 1, {2, 1}, 123456, 1}));
    const std::vector<OutgoingFrame> sent = other.Host.TakeOutgoing();
    ASSERT_EQ(sent.size(), 1U);
    const HostMessage versionRefusal =
        RefusalMessage{RefusalReason::Version, ProtocolVersion, {2, 0}};
    EXPECT_EQ(DecodeHostFrame(std::span(sent[0].Bytes).subspan(2)).Value, versionRefusal);
    EXPECT_TRUE(other.Host.PeerToClose());
    EXPECT_TRUE(other.Host.WantsPeer()) << "a guest of another version may update and come back";
}

TEST(LinkFaults, AGuestThatSaysNoHelloIsClosedAtItsTime) {
    Duel d(Quick());
    d.Host.Connected();
    d.RunFor(LinkTimings{}.HelloWithin - 20);
    EXPECT_FALSE(d.Host.PeerToClose());
    d.RunFor(30);
    EXPECT_TRUE(d.Host.PeerToClose());
    EXPECT_EQ(d.HostFrames.back(), EncodeHostFrame(ByeMessage{LinkFault::HelloLate}));
}

}  // namespace
}  // namespace zoruka
