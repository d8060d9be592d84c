// What each link does with what it may not be sent: one goodbye naming the fault, a notice,
// and nothing sent or read after it; and what the host's door does with its callers.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/match_commands.h"
#include "tests/link/duel.h"

namespace zoruka {
namespace {

using testing::Duel;
using testing::DuelSetup;
using Bytes = std::vector<std::uint8_t>;

// The tests below start from this setup: mouse on the host's first side, DevicePaso on its second.
// The guest's code is left as DuelSetup has it, so a test that wants a wrong code must set
// GuestCode itself.
DuelSetup Quick() {
    DuelSetup setup;
    setup.Host.Device = {DeviceMouse, DevicePaso};
    return setup;
}

// Joins the frames with their length bytes still in place, so a receiver given the result has to
// find each border itself.
Bytes Concat(const std::vector<Bytes>& frames) {
    Bytes all;
    for (const Bytes& f : frames) {
        all.insert(all.end(), f.begin(), f.end());
    }
    return all;
}

// Skips the two length bytes of each frame and decodes the rest. Each frame must hold at least
// those two bytes, and only the decoded Value is kept: the decoder's Fault is not looked at here.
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
    // An ASSERT in a helper returns from the helper only, so the calling test goes on to its own
    // checks. It is needed before back(), which has no meaning on an empty vector.
    ASSERT_FALSE(sent.empty()) << what;
    EXPECT_EQ(sent.back(), Message{ByeMessage{fault}}) << what;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Message{ByeMessage{fault}}), 1) << what;
    // Both the kind and the fault have to match, so notices of other kinds may stand beside the
    // one that is counted.
    int faulted = 0;
    for (const LinkNotice& n : notices) {
        faulted += n.Kind == NoticeKind::Faulted && n.Fault == fault ? 1 : 0;
    }
    EXPECT_EQ(faulted, 1) << what;
    // The helper serves host and guest links alike, so it sends a ping from each side: whichever
    // link this is, one of the two comes from its proper peer and must still go unanswered.
    link.Receive(EncodeGuestFrame(PingMessage{1}));
    link.Receive(EncodeHostFrame(PingMessage{1}));
    // Beat comes before Advance, so the five beats fall 0, 1000, 2000, 3000 and 4000 ticks after
    // the fault. Anything the link still sent on a timer within that span would show up below.
    for (int i = 0; i < 5; ++i) {
        link.Beat();
        d.Clock.Advance(1000);
    }
    EXPECT_TRUE(link.TakeOutgoing().empty()) << what << ": nothing after the goodbye";
}

TEST(LinkFaults, TheHostClosesOnceOnEachFaultOfTheGuest) {
    struct Case {
        const char* What;
        std::vector<Bytes> Frames;
        LinkFault Fault;
    };
    // This frame holds a stop request. It is valid by itself, so in the flood case only the number
    // of copies can be the fault.
    const Bytes stamp = EncodeGuestFrame(StopRequestMessage{});
    // The sequences start at 1 after joining: a press numbered 2 leaves a gap, and a second
    // message numbered 1 is no better. The length 65 is refused with a single byte of the body
    // there, so the length alone decides. The short press announces 3 bytes and brings them all,
    // but a whole press has 13.
    const Case cases[] = {
        {"a second hello",
         {EncodeGuestFrame(HelloMessage{1, {2, 0}, 123456, 1})},
         LinkFault::WrongState},
        {"a sequence gap",
         {EncodeGuestFrame(PressMessage{2, 1, 0, 5, PressAim::Either, 1})},
         LinkFault::SequenceGap},
        {"a sequence repeated",
         {EncodeGuestFrame(IsseMessage{1, 1}), EncodeGuestFrame(IsseMessage{1, 1})},
         LinkFault::SequenceGap},
        {"a picture never sent",
         {EncodeGuestFrame(PressMessage{1, 1000, 0, 5, PressAim::Either, 1})},
         LinkFault::VersionAhead},
        {"a pong for no ping", {EncodeGuestFrame(PongMessage{999})}, LinkFault::UnknownNonce},
        {"a host's message", {EncodeHostFrame(BeepMessage{})}, LinkFault::WrongDirection},
        {"a frame too long", {{0, 65, 1}}, LinkFault::FrameTooLong},
        {"a short press", {{0, 3, 0x02, 0, 0}}, LinkFault::Truncated},
        {"fifty-one frames in a second", std::vector<Bytes>(51, stamp), LinkFault::Flood},
        {"fifty-one pings in a second", std::vector<Bytes>(51, EncodeGuestFrame(PingMessage{7})),
         LinkFault::Flood},
    };
    for (const Case& c : cases) {
        // A fault ends the link for good or sends the host back to listening, so each case needs a
        // duel of its own.
        Duel d(Quick());
        ASSERT_TRUE(d.Join()) << c.What;
        // Drops what joining has queued, so that the frames and notices examined below come only
        // from the case's own bytes.
        d.Host.TakeOutgoing();
        d.Host.TakeNotices();
        // Whole, and in one piece: a fault found in the middle of a read ends it there.
        d.Host.Receive(Concat(c.Frames));
        // The frames have to be taken before ExpectClosedOnce runs, since that helper takes the
        // outgoing frames again and expects none.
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
        // The host does not close the connection itself but asks for it through PeerToClose. It is
        // already listening again by then, and the second side of its table must no longer be
        // marked as remote.
        EXPECT_TRUE(d.Host.PeerToClose()) << c.What;
        EXPECT_EQ(d.Host.State(), HostState::Listening) << c.What << ": listening on";
        EXPECT_FALSE(d.HostTable.Remote[1]) << c.What;
    }
}

TEST(LinkFaults, TheGuestClosesOnceOnEachFaultOfTheHost) {
    struct Case {
        const char* What;
        // False for a fault that must come before the welcome: the guest is then only connected,
        // not joined.
        bool Joined;
        std::vector<Bytes> Frames;
        LinkFault Fault;
    };
    // Builds a picture of a fresh board that is valid in itself, so only its version or the moment
    // it arrives can be at fault.
    const auto pictureAt = [](std::uint32_t version) {
        PictureMessage p;
        p.Version = version;
        p.Board = TakePicture(BoardScene(), 0);
        return EncodeHostFrame(p);
    };
    // Version 50 sent twice shows that an equal version counts as not rising: the first is taken
    // and the second is the fault. In the trailing byte case the length 2 is true to the frame,
    // but the message of type 0x46 ends after its type byte, so the 0 is left over. The flood is
    // one frame above MostHostFrames, and follows that limit if it changes.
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
        {"four hundred and one pings in a second", true,
         std::vector<Bytes>(LinkTimings{}.MostHostFrames + 1, EncodeHostFrame(PingMessage{7})),
         LinkFault::Flood},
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
        // Here the frames go in one at a time, where the host's test hands them over in one piece.
        // After a fault the remaining calls must add nothing.
        for (const Bytes& frame : c.Frames) {
            d.Guest.Receive(frame);
        }
        std::vector<Bytes> frames;
        for (OutgoingFrame& f : d.Guest.TakeOutgoing()) {
            frames.push_back(f.Bytes);
        }
        ExpectClosedOnce(d, d.Guest, DecodeAll<GuestMessage>(frames, DecodeGuestFrame), c.Fault,
                         d.Guest.TakeNotices(), c.What);
        // The guest stays closed after a fault, where the host goes back to listening.
        EXPECT_EQ(d.Guest.State(), GuestState::Closed) << c.What;
    }
}

TEST(LinkFaults, AWrongCodeIsRefusedAfterADelayAndThreeStopTheListening) {
    DuelSetup setup = Quick();
    setup.GuestCode = 654321;
    Duel d(setup);
    // All three attempts use the same duel, because the host has to remember the earlier wrong
    // codes.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // Checked before the third attempt too, so two wrong codes must not be enough to stop the
        // listening.
        ASSERT_TRUE(d.Host.WantsPeer());
        d.Call();
        // The answer is pinned between two moments: 10 ticks before the delay ends the guest still
        // waits, and after 30 more, 20 past the delay, it has been refused.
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

TEST(LinkFaults, ABusyHostAnswersWithItsVersions) {
    Duel d(Quick());
    // The refusal is asked of the host directly, with no caller at the door. It comes as a whole
    // frame, so its two length bytes are skipped before decoding.
    const Bytes busy = d.Host.BusyRefusal();
    const HostMessage busyRefusal = RefusalMessage{RefusalReason::Busy, ProtocolVersion, {2, 0}};
    EXPECT_EQ(DecodeHostFrame(std::span(busy).subspan(2)).Value, busyRefusal);
}

// What a caller at the host's door says, and what it is answered: each is sent away and
// closed, never told to the host's player, and the host waits on for the guest.
TEST(HostDoor, SendsAwayEachCallerThatIsNoGuest) {
    struct Case {
        const char* What;
        Bytes Said;
        HostMessage Answer;  // the host's last word to it
        Tick After = 0;      // how long after its words
    };
    // Bytes 0 and 1 are the length and byte 2 the type, so byte 3 is the first letter of the magic
    // word.
    Bytes badMagic = EncodeGuestFrame(HelloMessage{});
    badMagic[3] = 'X';
    const Bytes rightHello = EncodeGuestFrame(HelloMessage{ProtocolVersion, {2, 0}, 123456, 1});
    // A wrong code and a ping in one piece. The refusal is held back for its delay, so the ping
    // arrives while the caller still waits, and the answer is a goodbye for WrongState instead of
    // the refusal.
    Bytes helloAndMore = EncodeGuestFrame(HelloMessage{ProtocolVersion, {2, 0}, 111111, 1});
    const Bytes ping = EncodeGuestFrame(PingMessage{1});
    helloAndMore.insert(helloAndMore.end(), ping.begin(), ping.end());
    // The letters G and E are read as a length, 0x4745 or 18245, far above what a guest may send.
    // The other protocol carries the right code and is refused at once, so the delay belongs to
    // wrong codes only. Silence and half a hello end in the same fault but have separate limits,
    // FirstBytesWithin and HelloWithin.
    const Case cases[] = {
        {"a press before its hello",
         EncodeGuestFrame(PressMessage{1, 0, 0, 5, PressAim::Either, 1}),
         ByeMessage{LinkFault::WrongState}},
        {"a ping before its hello", ping, ByeMessage{LinkFault::WrongState}},
        {"a web request", {'G', 'E', 'T', ' ', '/'}, ByeMessage{LinkFault::FrameTooLong}},
        {"a hello with another magic word", badMagic, ByeMessage{LinkFault::BadMagic}},
        {"another protocol", EncodeGuestFrame(HelloMessage{ProtocolVersion + 1, {2, 1}, 123456, 1}),
         RefusalMessage{RefusalReason::Version, ProtocolVersion, {2, 0}}},
        {"a wrong code, refused after its delay",
         EncodeGuestFrame(HelloMessage{ProtocolVersion, {2, 0}, 111111, 1}),
         RefusalMessage{RefusalReason::WrongCode, ProtocolVersion, {2, 0}},
         LinkTimings{}.WrongCodeDelay},
        {"a wrong code with more after it", helloAndMore, ByeMessage{LinkFault::WrongState}},
        {"nothing at all", {}, ByeMessage{LinkFault::HelloLate}, LinkTimings{}.FirstBytesWithin},
        {"half a hello", Bytes(rightHello.begin(), rightHello.begin() + 5),
         ByeMessage{LinkFault::HelloLate}, LinkTimings{}.HelloWithin},
    };
    for (const Case& c : cases) {
        Duel d(Quick());
        // The test plays the caller itself through the door, with no guest link behind it.
        // AtTheDoor is set by hand so that the duel can clear it when the host sends the caller
        // away.
        d.AtTheDoor = d.Host.Door().Arrived();
        const CallerId caller = *d.AtTheDoor;
        d.Host.Door().Receive(caller, c.Said);
        // A timed answer is checked from both sides: 20 ticks before it is due the caller is still
        // there, and the 40 below lead to 20 ticks after. An answer without a delay simply gets
        // those 40 ticks.
        if (c.After > 0) {
            d.RunFor(c.After - 20);
            ASSERT_EQ(d.AtTheDoor, caller) << c.What << ": still at the door a moment before";
        }
        d.RunFor(40);
        EXPECT_FALSE(d.AtTheDoor) << c.What << ": closed";
        ASSERT_FALSE(d.HostFrames.empty()) << c.What;
        EXPECT_EQ(DecodeHostFrame(std::span(d.HostFrames.back()).subspan(2)).Value, c.Answer)
            << c.What;
        EXPECT_EQ(d.Host.Door().Callers(), 0U) << c.What;
        EXPECT_TRUE(d.HostNotices.empty()) << c.What << ": nothing to tell the host's player";
        EXPECT_TRUE(d.Host.WantsPeer()) << c.What;
        EXPECT_FALSE(d.HostTable.Remote[1]) << c.What;
    }
}

// Callers who say nothing, as many as the door holds, keep nobody out: the guest who calls
// after them sends the longest waiting away, goes in with the right code, and the others hear
// the host is busy. While the host's own match runs, the right code hears it is busy too.
TEST(HostDoor, SilentCallersKeepNoGuestOut) {
    Duel d(Quick());
    std::vector<CallerId> silent;
    // Fills the door exactly, so the guest's call below is one caller too many.
    for (std::size_t i = 0; i < HostDoor::MostCallers; ++i) {
        silent.push_back(d.Host.Door().Arrived());
    }
    d.Call();
    // Read before the first Step, so the list shows what the call alone caused: the caller who
    // came first is sent away, the guest takes the free place and the number of callers stays at
    // its most.
    const std::vector<CallerId> sentAway = d.Host.Door().TakeToClose();
    EXPECT_EQ(sentAway, std::vector<CallerId>{silent.front()});
    EXPECT_EQ(d.Host.Door().Callers(), HostDoor::MostCallers);
    // The bound of 2000 steps makes a guest who never gets in fail the test instead of hanging it.
    for (int i = 0; i < 2000 && d.Guest.State() != GuestState::Joined; ++i) {
        d.Step();
    }
    ASSERT_EQ(d.Host.State(), HostState::Joined);
    EXPECT_EQ(d.Host.Door().Callers(), 0U) << "everyone else is sent away once the guest is in";
    ASSERT_EQ(d.HostNotices.size(), 1U);
    EXPECT_EQ(d.HostNotices.front().Kind, NoticeKind::Joined);

    Duel busy(Quick());
    // This silent caller is there to show the difference from a guest going in: it must still be
    // at the door at the end.
    busy.Host.Door().Arrived();
    // The match has to be running before the call, since it is the host's own game that turns the
    // right code into a busy answer.
    StartGame(busy.HostTable);
    busy.Call();
    busy.RunFor(100);
    EXPECT_EQ(busy.Guest.State(), GuestState::Closed);
    ASSERT_FALSE(busy.GuestNotices.empty());
    EXPECT_EQ(busy.GuestNotices.back().Refusal, RefusalReason::Busy);
    EXPECT_TRUE(busy.HostNotices.empty());
    EXPECT_EQ(busy.Host.Door().Callers(), 1U) << "the host's own match sends nobody else away";
}

}  // namespace
}  // namespace zoruka
