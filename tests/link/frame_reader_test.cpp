// One stream cut into the same frames however its bytes arrive, and the length faults caught
// before anything of the frame is kept.

#include "link/frame_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "link/messages.h"

namespace zoruka {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The 40 frames mix three kinds by i % 3, so a cut in the wrong place shifts everything after it.
// The fields stay within what the decoder accepts: slot i % 4 is 0 to 3 and the card is 1 or more,
// e.g. i = 39 gives slot 3 and card 40.
Bytes Stream() {
    Bytes stream;
    for (std::uint32_t i = 0; i < 40; ++i) {
        const Bytes frame =
            i % 3 == 0 ? EncodeGuestFrame(PressMessage{i, i, static_cast<std::uint8_t>(i % 4),
                                                       static_cast<std::uint8_t>(1 + i % 53),
                                                       PressAim::Either, 1})
                       : EncodeGuestFrame(i % 3 == 1 ? GuestMessage{PingMessage{i}}
                                                     : GuestMessage{StampMessage{}});
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

// Feeds the stream in pieces of the sizes chunk() gives, taking every frame as it is ready.
template <typename Chunk>
std::vector<Bytes> Frames(const Bytes& stream, Chunk chunk) {
    // One reader lives through the whole stream, so a length or body split between two chunks must
    // be carried over inside it.
    FrameReader reader(LongestGuestFrame);
    std::vector<Bytes> frames;
    std::size_t at = 0;
    while (at < stream.size()) {
        // The last chunk is cut to what remains. chunk() must give at least 1, or `at` would never
        // advance.
        const std::size_t size = std::min(chunk(), stream.size() - at);
        std::span<const std::uint8_t> piece(stream.data() + at, size);
        // Feed stops at the end of a frame, so one piece may need several rounds. The ready frame
        // has to be taken before the next Feed, which otherwise takes 0 bytes and leaves the piece
        // as long as it was.
        while (!piece.empty()) {
            const std::size_t taken = reader.Feed(piece);
            piece = piece.subspan(taken);
            if (reader.FrameReady()) {
                frames.push_back(reader.TakeFrame());
            }
            EXPECT_EQ(reader.Fault(), LinkFault::None);
        }
        at += size;
    }
    return frames;
}

TEST(FrameReader, WholeByteByByteAndRandomChunksGiveTheSameFrames) {
    const Bytes stream = Stream();
    const std::vector<Bytes> whole = Frames(stream, [&] { return stream.size(); });
    ASSERT_EQ(whole.size(), 40U);
    // Ties the reference itself to known content: frame 1 has i % 3 == 1, a ping with nonce 1.
    // Comparing the chunkings with each other would not show that.
    EXPECT_EQ(DecodeGuestFrame(whole[1]).Value, GuestMessage{PingMessage{1}});
    EXPECT_EQ(Frames(stream, [] { return std::size_t{1}; }), whole);
    for (const std::uint32_t seed : {1U, 2U, 3U}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> size(1, 40);
        EXPECT_EQ(Frames(stream, [&] { return size(random); }), whole) << seed;
    }
}

TEST(FrameReader, HoldsOneFrameAndTakesNoBytePastIt) {
    const Bytes stream = Stream();
    FrameReader reader(LongestGuestFrame);
    const std::size_t first = reader.Feed(stream);
    // Two length bytes and the press body of 13: type 1, sequence 4, version 4, then slot, card,
    // aim and device at 1 each.
    EXPECT_EQ(first, 2U + 13);
    EXPECT_TRUE(reader.FrameReady());
    EXPECT_EQ(reader.Feed(std::span(stream).subspan(first)), 0U) << "waits for TakeFrame";
    EXPECT_EQ(reader.TakeFrame().size(), 13U);
    EXPECT_FALSE(reader.FrameReady());
}

TEST(FrameReader, ALengthOfZeroOrAboveTheLimitIsAFaultAfterTwoBytes) {
    struct Case {
        Bytes Stream;
        std::size_t Limit;
        LinkFault Fault;
    };
    // Lengths are read high byte first: 'G', 'E' is 0x4745 = 18245 and {2, 1} is 513.
    const Case cases[] = {
        {{0, 0, 1, 2, 3}, LongestGuestFrame, LinkFault::EmptyFrame},
        {{0, 65, 1, 2, 3}, LongestGuestFrame, LinkFault::FrameTooLong},
        {{'G', 'E', 'T', ' ', '/'}, LongestHostFrame, LinkFault::FrameTooLong},
        {{2, 1, 0x44}, LongestHostFrame, LinkFault::FrameTooLong},
    };
    for (const Case& c : cases) {
        FrameReader reader(c.Limit);
        EXPECT_EQ(reader.Feed(c.Stream), 2U);
        EXPECT_EQ(reader.Fault(), c.Fault);
        EXPECT_EQ(reader.Feed(c.Stream), 0U) << "a faulty stream takes nothing more";
        EXPECT_FALSE(reader.FrameReady());
    }
    FrameReader atLimit(LongestGuestFrame);
    // Exactly at the limit is still allowed. The body is all ones because the reader looks at
    // lengths, not at content.
    const Bytes longest(2 + LongestGuestFrame, 1);
    Bytes prefixed = longest;
    prefixed[0] = 0;
    prefixed[1] = static_cast<std::uint8_t>(LongestGuestFrame);
    EXPECT_EQ(atLimit.Feed(prefixed), prefixed.size());
    EXPECT_TRUE(atLimit.FrameReady());
}

}  // namespace
}  // namespace zoruka
