// The duel of two links over a sealed pipe: each side's frames go through its own channel, so
// the pipe carries only sealed records, as the internet does between two players.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/match_commands.h"
#include "seal/psk_channel.h"
#include "tests/link/duel.h"
#include "tests/seal/sealed_pipe.h"

namespace zoruka {
namespace {

using testing::Duel;
using testing::DuelSetup;
using testing::SealedPipe;
using Bytes = std::vector<std::uint8_t>;

MatchSecret SecretOf(std::uint8_t fill) {
    MatchSecret secret;
    secret.Bytes.fill(fill);
    return secret;
}

DuelSetup SealedSetup() {
    DuelSetup setup;
    setup.Seed = 9;
    setup.Host.Device = {DeviceMouse, DevicePaso};
    setup.Guest.Device = {DeviceMouse, DevicePaso};
    return setup;
}

bool Contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

TEST(SealedDuel, AWholeMatchIsPlayedThroughTheSealAndNoFrameCrossesInTheClear) {
    SealedPipe pipe(SecretOf(7), SecretOf(7));
    Duel d(SealedSetup());
    d.Seam = &pipe;
    testing::BoardBot hostBot(250, 750, 21);
    testing::BoardBot guestBot(250, 750, 22);
    ASSERT_TRUE(d.Join());
    EXPECT_EQ(pipe.Channel(0).State(), ChannelState::Open);
    EXPECT_EQ(pipe.Channel(1).State(), ChannelState::Open);
    EXPECT_EQ(pipe.Refused(0) + pipe.Refused(1), 0);
    int compared = 0;
    Tick tickAt = -1;
    d.Between = [&] {
        const Tick now = d.Clock.Now();
        if (d.HostOutside.ClockOn && now % MasterClockPeriod == 0) {
            tickAt = now;
        }
        // One millisecond after a tick its picture has arrived, unless a guest press reached
        // the host in between.
        if (now == tickAt + 1 && d.HostLastHeard != now) {
            EXPECT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d)) << now;
            ++compared;
        }
        hostBot.Step(now, d.HostScene, d.HostSettings, d.HostSettings, d.HostTable.Record.State,
                     d.Host);
        guestBot.Step(now, d.GuestScene, d.HostSettings, d.GuestSettings, d.Guest.ShownState(),
                      d.Guest);
    };
    StartGame(d.HostTable);
    d.Host.MatchStarting();
    d.RunFor(100);
    ASSERT_TRUE(d.RunMatch());
    ASSERT_NE(d.HostTable.Record.Result, MatchResult::None);
    EXPECT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d));
    EXPECT_EQ(d.HostOutside.ScoreSaves, 1);
    EXPECT_EQ(d.GuestOutside.ScoreSaves, 1);
    EXPECT_GT(compared, 20);
    for (const auto* notices : {&d.HostNotices, &d.GuestNotices}) {
        ASSERT_EQ(notices->size(), 1U);
        EXPECT_EQ(notices->front().Kind, NoticeKind::Joined);
    }
    // The frames of any length that tells them apart from chance: the hello, the pictures.
    int searched = 0;
    for (const auto& [frames, wire] :
         {std::pair(&d.HostFrames, &pipe.Wire[0]), std::pair(&d.GuestFrames, &pipe.Wire[1])}) {
        for (const Bytes& frame : *frames) {
            if (frame.size() >= 12) {
                EXPECT_FALSE(Contains(*wire, frame)) << "a frame of " << frame.size() << " bytes";
                ++searched;
            }
        }
    }
    EXPECT_GT(searched, 100);
}

TEST(SealedDuel, AGuestWithAnotherKeyNeverJoinsAndNoFrameReachesEitherLink) {
    SealedPipe pipe(SecretOf(7), SecretOf(8));
    Duel d(SealedSetup());
    d.Seam = &pipe;
    EXPECT_FALSE(d.Join());
    // The host never heard a hello: it gave up waiting for one, as for any silent peer.
    EXPECT_EQ(d.Host.State(), HostState::Listening);
    for (const LinkNotice& notice : d.HostNotices) {
        EXPECT_NE(notice.Kind, NoticeKind::Joined);
    }
    EXPECT_EQ(pipe.Channel(0).Failure(), ChannelFailure::WrongKey);
    EXPECT_EQ(pipe.Channel(1).Failure(), ChannelFailure::WrongKey);
    EXPECT_FALSE(Contains(pipe.Wire[1], d.GuestFrames.at(0))) << "the hello stayed unsent";
}

}  // namespace
}  // namespace zoruka
