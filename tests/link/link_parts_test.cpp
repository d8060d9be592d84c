// The small parts of a link: the round trip's median, the pile history and the join code.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "link/join_code.h"
#include "link/messages.h"
#include "link/pile_history.h"
#include "link/round_trip.h"

namespace zoruka {
namespace {

TEST(RoundTrip, IsTheMedianOfTheLastEightAnsweredPings) {
    struct Case {
        std::vector<Tick> Trips;
        Tick Median;
    };
    // Traced for the last case: of ten trips the last eight are 900, 10, 20, 30, 40, 50, 60 and
    // 70. Sorted, the middle two are 40 and 50, and the lower one is the median.
    const Case cases[] = {
        {{40}, 40},
        {{40, 10}, 10},  // the lower of the middle two
        {{30, 500, 20}, 30},
        {{900, 900, 900, 10, 20, 30, 40, 50, 60, 70}, 40},  // the first two fell out
    };
    for (const Case& c : cases) {
        RoundTrip trip;
        Tick now = 1000;
        for (const Tick t : c.Trips) {
            const std::uint32_t nonce = trip.PingSent(now);
            ASSERT_EQ(trip.PongReceived(nonce, now + t), RoundTrip::Answer::Measured);
            // Only 500 passes between pings, so a trip of 900 ends after the next ping was sent.
            // Each trip must be measured from the sending time of its own nonce.
            now += 500;
        }
        EXPECT_EQ(trip.Median(), c.Median) << c.Trips.size() << " trips";
    }
}

TEST(RoundTrip, APongMustAnswerAPingSentAndOnlyAnAwaitedOneMeasures) {
    using Answer = RoundTrip::Answer;
    RoundTrip trip;
    EXPECT_FALSE(trip.Median());
    const std::uint32_t nonce = trip.PingSent(100);
    EXPECT_EQ(trip.PongReceived(nonce + 1, 150), Answer::Unknown) << "never sent";
    EXPECT_EQ(trip.PongReceived(0, 150), Answer::Unknown) << "never sent";
    EXPECT_EQ(trip.PongReceived(nonce, 150), Answer::Measured);
    EXPECT_EQ(trip.PongReceived(nonce, 160), Answer::Unknown) << "answered already";
    // A ping eight pings old is no longer awaited: its pong, after a stall, measures nothing
    // and breaks nothing.
    const std::uint32_t old = trip.PingSent(200);
    // Eight newer pings push the old one out, yet it must be told from one never sent: Late is
    // harmless, while Unknown is a fault on a link.
    for (int i = 0; i < 8; ++i) {
        trip.PingSent(300 + i);
    }
    EXPECT_EQ(trip.PongReceived(old, 4000), Answer::Late);
    EXPECT_EQ(trip.Median(), Tick{50}) << "only the measured trip counts";
}

TEST(PileHistory, GivesTheTopsOfAPictureReplacedNoLongerAgoThanAllowed) {
    PileHistory history;
    // A picture's age counts from its replacement, not its sending: version 1 was replaced at
    // 1400, so at 2400 it is exactly 1000 old and still allowed.
    history.Sent(1, 1000, {5, 10});
    history.Sent(2, 1400, {6, 10});
    EXPECT_EQ(history.SeenTops(1, 2400, 1000), (PileTops{5, 10})) << "replaced 1000 ago";
    EXPECT_FALSE(history.SeenTops(1, 2401, 1000)) << "replaced too long ago";
    EXPECT_EQ(history.SeenTops(2, 9000, 1000), (PileTops{6, 10}))
        << "the newest, however long it has stood";
    history.Sent(3, 9000, {7, 10});
    EXPECT_EQ(history.SeenTops(2, 10000, 1000), (PileTops{6, 10}));
    EXPECT_FALSE(history.SeenTops(2, 10001, 1000));
    EXPECT_FALSE(history.SeenTops(4, 9500, 1000)) << "never sent";
    // Version 3 is replaced at 9500, only 100 before the question, so it is the number kept that
    // drops it and not its age.
    for (std::uint32_t v = 4; v < 4 + PileHistory::Kept; ++v) {
        history.Sent(v, 9500, {1, 1});
    }
    EXPECT_FALSE(history.SeenTops(3, 9600, 1000)) << "no longer kept";
    history.Clear();
    EXPECT_FALSE(history.SeenTops(4 + PileHistory::Kept - 1, 9600, 1000)) << "cleared";
}

TEST(JoinCode, IsSixDigitsDrawnAfreshEachTime) {
    std::set<std::uint32_t> codes;
    for (int i = 0; i < 20; ++i) {
        const std::uint32_t code = DrawJoinCode();
        EXPECT_LE(code, HighestJoinCode);
        codes.insert(code);
    }
    // Twenty draws may repeat by chance, so at least sixteen different codes are enough.
    EXPECT_GT(codes.size(), 15U);
}

}  // namespace
}  // namespace zoruka
