/*
 * Builds wave files in memory, byte by byte, and checks what DecodeWave accepts, refuses and hands
 * back, and how WithSamplesOf16Bits narrows samples. The helpers nest: numbers go into a format
 * body, Chunk puts an id and size in front of it, and Riff wraps the chunks into a file, so a test
 * can spoil one detail and leave the rest correct. The last test reads the game's real sound files
 * instead and measures their length and loudness.
 */
#include "media/wave_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zoruka {
namespace {

// Writes the low byte first and drops anything above 16 bits: 0x0102 becomes 02 01. The braces
// build the string from two chars, so a zero byte is kept and does not end it.
std::string Le16(std::uint32_t value) {
    return {static_cast<char>(value & 0xFFU), static_cast<char>((value >> 8U) & 0xFFU)};
}

// The low half comes first, so 0x03020100 is written as 00 01 02 03.
std::string Le32(std::uint32_t value) {
    return Le16(value & 0xFFFFU) + Le16(value >> 16U);
}

// The size field counts the body without its pad byte. A body of "abc" states 3 but takes 12 bytes
// in the file: 4 for the id, 4 for the size, 3 for the body and 1 for padding.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string chunk = id + Le32(static_cast<std::uint32_t>(body.size())) + body;
    if (body.size() % 2 != 0) {
        chunk += '\0';
    }
    return chunk;
}

// The RIFF size leaves out the first eight bytes but includes the word WAVE, hence the 4 added to
// the length of the chunks.
std::string Riff(const std::string& chunks) {
    return "RIFF" + Le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

// The block size is the bytes in one frame: 2 channels of 16 bits give 4, and at 44100 frames a
// second 176400 bytes. The division rounds down, so 12-bit mono gets a block of 1. The body is 16
// bytes long.
std::string FormatBody(std::uint32_t tag, std::uint32_t channels, std::uint32_t rate,
                       std::uint32_t bits) {
    const std::uint32_t block = channels * bits / 8;
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits);
}

// The extensible format: the plain fields, then the sub-format GUID naming the real format.
std::string ExtensibleBody(std::uint32_t subTag, std::uint32_t bits, bool knownGuid) {
    // The length of 14 is given because the tail starts with zero bytes; without it the string
    // would end up empty.
    const std::string tail =
        knownGuid ? std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14)
                  : std::string(14, '\x42');
    // The 22 is the number of bytes after that field: 2 for the bits, 4 for the next value, 2 for
    // the sub-format tag and 14 for the tail. The whole body takes 40 bytes.
    return FormatBody(0xFFFE, 2, 44100, bits) + Le16(22) + Le16(bits) + Le32(3) + Le16(subTag) +
           tail;
}

// As signed numbers these are 258, -2, 32767 and -32768, so both signs and both ends of the range
// are covered. The eight bytes make four mono frames or two stereo ones.
const std::string Samples16 = Le16(0x0102) + Le16(0xFFFE) + Le16(0x7FFF) + Le16(0x8000);

TEST(DecodeWave, PlainPcmKeepsItsSamples) {
    const auto sound =
        DecodeWave(Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16)) + Chunk("data", Samples16)));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Type, SampleType::Int16);
    EXPECT_EQ(sound->Channels, 1);
    EXPECT_EQ(sound->SampleRate, 22050);
    EXPECT_EQ(sound->Samples, Samples16);
}

struct FormatCase {
    const char* Name;
    std::string Format;
    SampleType Type;
    int Channels;
};

TEST(DecodeWave, EachPlayableFormatIsTakenAsItIs) {
    const std::vector<FormatCase> cases = {
        {"8-bit stereo", FormatBody(1, 2, 11025, 8), SampleType::UInt8, 2},
        {"32-bit integer", FormatBody(1, 1, 48000, 32), SampleType::Int32, 1},
        {"32-bit float", FormatBody(3, 2, 44100, 32), SampleType::Float32, 2},
        {"extensible PCM", ExtensibleBody(1, 16, true), SampleType::Int16, 2},
        {"extensible float", ExtensibleBody(3, 32, true), SampleType::Float32, 2},
        {"format with extra bytes", FormatBody(1, 6, 48000, 16) + Le16(0), SampleType::Int16, 6},
        {"lowest rate", FormatBody(1, 1, 8000, 16), SampleType::Int16, 1},
        {"highest rate", FormatBody(1, 2, 192000, 16), SampleType::Int16, 2},
    };
    // The frames here take 2, 4, 8 or 12 bytes, and 96 is a multiple of each. Otherwise the
    // decoder would drop a part frame and the comparison below would fail.
    const std::string frames(96, '\x11');  // whole frames for every case
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto sound = DecodeWave(Riff(Chunk("fmt ", c.Format) + Chunk("data", frames)));
        // An assertion and not an expectation, because the next lines read through the result,
        // which holds nothing when the file is refused.
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->Type, c.Type);
        EXPECT_EQ(sound->Channels, c.Channels);
        EXPECT_EQ(sound->Samples, frames);
    }
}

TEST(DecodeWave, TwentyFourBitSamplesAreWidenedKeepingTheirSign) {
    const std::string samples = std::string("\x01\x02\x03", 3) + std::string("\xFF\xFF\xFF", 3);
    const auto sound =
        DecodeWave(Riff(Chunk("fmt ", FormatBody(1, 1, 44100, 24)) + Chunk("data", samples)));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Type, SampleType::Int32);
    // The three bytes move to the top of the 32-bit sample and the lowest byte becomes zero.
    // 0x030201 turns into 0x03020100, and 0xFFFFFF, which is -1, into 0xFFFFFF00, which is still
    // negative.
    EXPECT_EQ(sound->Samples, Le32(0x03020100) + Le32(0xFFFFFF00));
}

// Samples of 32 bits become 16-bit ones as near as 16 bits hold them; others stay as they are.
TEST(WithSamplesOf16Bits, KeepsEachSampleAsNearAsSixteenBitsHoldIt) {
    // Copies the bits of a float unchanged, so that integer and float cases can share one field in
    // the table.
    const auto bitsOf = [](float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    };
    const auto word = [](std::uint32_t value) {
        return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
    };
    struct Case {
        SampleType Type;
        std::uint32_t Sample;
        std::int16_t Expected;
    };
    // The integer cases expect the upper 16 bits: 0x00012345 gives 1. The float cases expect a
    // scale of 32767 with rounding: 0.5 is 16383.5 and becomes 16384, and -1.0 becomes -32767.
    // Values beyond full scale stop at the ends of the range, 3.0 at 32767 and -3.0 at -32768, and
    // NAN becomes silence.
    const Case cases[] = {
        {SampleType::Int32, 0x7FFFFFFF, 32767},       {SampleType::Int32, 0x80000000, -32768},
        {SampleType::Int32, 0x00012345, 1},           {SampleType::Int32, 0xFFFF0000, -1},
        {SampleType::Float32, bitsOf(0.5F), 16384},   {SampleType::Float32, bitsOf(-1.0F), -32767},
        {SampleType::Float32, bitsOf(1.0F), 32767},   {SampleType::Float32, bitsOf(3.0F), 32767},
        {SampleType::Float32, bitsOf(-3.0F), -32768}, {SampleType::Float32, bitsOf(NAN), 0},
    };
    for (const Case& c : cases) {
        PcmSound sound;
        sound.Type = c.Type;
        sound.Channels = 2;
        sound.SampleRate = 192000;
        // The sample is stored twice to fill one stereo frame, so both channels must come out the
        // same.
        sound.Samples = word(c.Sample) + word(c.Sample);
        const PcmSound narrowed = WithSamplesOf16Bits(sound);
        EXPECT_EQ(narrowed.Type, SampleType::Int16);
        EXPECT_EQ(narrowed.Channels, 2);
        EXPECT_EQ(narrowed.SampleRate, 192000);
        ASSERT_EQ(narrowed.Samples.size(), 4U);
        // Going through unsigned char keeps a byte of 0x80 or more from turning negative and
        // flooding the upper bits when the two are joined.
        const auto low = static_cast<unsigned char>(narrowed.Samples[0]);
        const auto high = static_cast<unsigned char>(narrowed.Samples[1]);
        EXPECT_EQ(static_cast<std::int16_t>(low | (high << 8)), c.Expected) << c.Sample;
        EXPECT_EQ(narrowed.Samples.substr(0, 2), narrowed.Samples.substr(2, 2));
    }
    PcmSound sixteen;
    sixteen.Samples = "\x01\x02\x03\x04";
    EXPECT_EQ(WithSamplesOf16Bits(sixteen).Samples, sixteen.Samples);
}

TEST(DecodeWave, OtherChunksAnyOrderAndPaddingAreWalkedOver) {
    const std::string data = Le16(5) + Le16(6);
    // An odd-sized chunk is followed by its pad byte; data may come before the format.
    const std::string file = Riff(Chunk("LIST", "abc") + Chunk("data", data) + Chunk("junk", "") +
                                  Chunk("fmt ", FormatBody(1, 1, 8000, 16)));
    // The LIST body has three bytes, so a walk that ignored the pad byte would look for the next
    // chunk one byte too early. The empty chunk is just its eight header bytes, and the walk must
    // get past it too.
    const auto sound = DecodeWave(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Samples, data);
}

TEST(DecodeWave, AWrongRiffSizeIsNotTrusted) {
    std::string file = Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16)) + Chunk("data", Samples16));
    // Bytes 4 to 7 hold the RIFF size. One value is far too small and the other far too large, and
    // the file must be accepted with both.
    file.replace(4, 4, Le32(0));
    ASSERT_TRUE(DecodeWave(file));
    file.replace(4, 4, Le32(0xFFFFFFFF));
    ASSERT_TRUE(DecodeWave(file));
}

TEST(DecodeWave, APartLastFrameIsDropped) {
    // The data is 11 bytes and a stereo 16-bit frame takes 4, so two whole frames remain and the
    // last three bytes go.
    const auto sound = DecodeWave(
        Riff(Chunk("fmt ", FormatBody(1, 2, 22050, 16)) + Chunk("data", Samples16 + "xyz")));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Samples, Samples16);
}

TEST(DecodeWave, AnOddDataChunkAtTheEndNeedsNoPadByte) {
    std::string file = Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 8)) + Chunk("data", "abc"));
    // Takes away the pad byte that Chunk added, so the file ends right after the three bytes the
    // chunk announces. With 8-bit mono each byte is a whole frame and none is dropped.
    file.pop_back();
    const auto sound = DecodeWave(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Samples, "abc");
}

TEST(DecodeWave, NoSamplesIsStillAWave) {
    // A data chunk of size 0 is accepted, unlike a file with no data chunk at all, which is among
    // the refused cases below.
    const auto sound =
        DecodeWave(Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16)) + Chunk("data", "")));
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->Samples.empty());
}

struct RefusedCase {
    const char* Name;
    std::string File;
};

TEST(DecodeWave, RefusesWhatIsNoPlayableWave) {
    const std::string fmt16 = Chunk("fmt ", FormatBody(1, 1, 22050, 16));
    const std::string data = Chunk("data", Samples16);
    const std::string whole = Riff(fmt16 + data);
    // The data chunk claims 1000 bytes but eight follow. The next string claims the largest size
    // the field can hold, which also catches a position that wraps round when the size is added to
    // it.
    std::string longData = Riff(fmt16 + "data" + Le32(1000) + Samples16);
    std::string unfinished = Riff(fmt16 + "data" + Le32(0xFFFFFFFF) + Samples16);
    std::string badAlign = FormatBody(1, 2, 22050, 16);
    // Offset 12 in the format body is the block size, after 2 + 2 + 4 + 4 bytes. The right value
    // for 16-bit stereo is 4.
    badAlign.replace(12, 2, Le16(3));

    // Many cases spoil one thing in an otherwise good file. The rates 7999 and 192001 lie one step
    // outside the limits accepted above. A cut at 30 bytes leaves 10 of the 16 format bytes, and a
    // cut of 3 at the end leaves 5 of the 8 data bytes. The extensible body cut to 30 bytes ends
    // inside its GUID, after the sub-format tag.
    const std::vector<RefusedCase> cases = {
        {"empty", ""},
        {"text", "This is a text file, not a sound.\n"},
        {"RIFF header only", "RIFF" + Le32(4)},
        {"not WAVE", "RIFF" + Le32(4) + "AVI " + fmt16 + data},
        {"big-endian RIFX", "RIFX" + whole.substr(4)},
        {"no format", Riff(data)},
        {"no data", Riff(fmt16)},
        {"format too short", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16).substr(0, 14)) + data)},
        {"cut in the format", whole.substr(0, 30)},
        {"cut in the data", whole.substr(0, whole.size() - 3)},
        {"data longer than the file", longData},
        {"unfinished data size", unfinished},
        {"chunk header cut short", Riff("LIST" + Le32(100) + "ab")},
        {"compressed", Riff(Chunk("fmt ", FormatBody(2, 1, 22050, 4)) + data)},
        {"12-bit", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 12)) + data)},
        {"64-bit float", Riff(Chunk("fmt ", FormatBody(3, 1, 22050, 64)) + data)},
        {"16-bit float", Riff(Chunk("fmt ", FormatBody(3, 1, 22050, 16)) + data)},
        {"no channels", Riff(Chunk("fmt ", FormatBody(1, 0, 22050, 16)) + data)},
        {"nine channels", Riff(Chunk("fmt ", FormatBody(1, 9, 22050, 16)) + data)},
        {"rate 0", Riff(Chunk("fmt ", FormatBody(1, 1, 0, 16)) + data)},
        {"rate 1", Riff(Chunk("fmt ", FormatBody(1, 1, 1, 16)) + data)},
        {"rate 49", Riff(Chunk("fmt ", FormatBody(1, 1, 49, 16)) + data)},
        {"rate just below 8000", Riff(Chunk("fmt ", FormatBody(1, 1, 7999, 16)) + data)},
        {"rate just above 192000", Riff(Chunk("fmt ", FormatBody(1, 1, 192001, 16)) + data)},
        {"rate too high", Riff(Chunk("fmt ", FormatBody(1, 1, 400000, 16)) + data)},
        {"block size not the frame size", Riff(Chunk("fmt ", badAlign) + data)},
        {"extensible, unknown GUID", Riff(Chunk("fmt ", ExtensibleBody(1, 16, false)) + data)},
        {"extensible, compressed", Riff(Chunk("fmt ", ExtensibleBody(2, 16, true)) + data)},
        {"extensible too short",
         Riff(Chunk("fmt ", ExtensibleBody(1, 16, true).substr(0, 30)) + data)},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(DecodeWave(c.File));
    }
}

TEST(DecodeWave, EveryCutOfAWaveIsRefusedSafely) {
    // Each prefix of a file is what a broken copy leaves; none may read past its end.
    const std::string whole =
        Riff(Chunk("LIST", "abcd") + Chunk("fmt ", FormatBody(1, 1, 22050, 16)) +
             Chunk("data", Samples16));
    // The file is 64 bytes long, so cuts of 0 to 63 bytes are tried. The data chunk stands last
    // and has an even size: with an odd one, the longest cut would lose just the pad byte and be
    // accepted.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(DecodeWave(whole.substr(0, size)));
    }
}

// The game's own sounds: short, 16-bit, not clipped, not silent.
TEST(GameSounds, AreShortUnclippedPcm) {
    for (const char* name : {"Issenose.wav", "Yattaa.wav", "Moikkai.wav", "Hikiwake.wav"}) {
        SCOPED_TRACE(name);
        // Binary mode matters on Windows, where text mode would alter line-end bytes inside the
        // samples.
        std::ifstream in(std::string(ZORUKA_SOURCE_ASSETS) + "/" + name, std::ios::binary);
        ASSERT_TRUE(in);
        const std::string file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto sound = DecodeWave(file);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->Type, SampleType::Int16);
        EXPECT_TRUE(sound->SampleRate == 22050 || sound->SampleRate == 44100);
        // Two bytes per sample, then divided by the channels: 44100 bytes of mono are 22050
        // frames, one second at a rate of 22050.
        const std::size_t frames =
            sound->Samples.size() / 2 / static_cast<std::size_t>(sound->Channels);
        const double seconds = static_cast<double>(frames) / sound->SampleRate;
        EXPECT_GT(seconds, 0.3);
        EXPECT_LT(seconds, 2.0);
        int peak = 0;
        for (std::size_t at = 0; at + 1 < sound->Samples.size(); at += 2) {
            const auto sample = static_cast<std::int16_t>(
                static_cast<unsigned char>(sound->Samples[at]) |
                (static_cast<unsigned char>(sound->Samples[at + 1]) << 8U));
            // The sample is widened to int first, because 32768, the size of the lowest value,
            // does not fit in 16 bits. Such a sample gives a peak of 32768 and fails the headroom
            // check.
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        EXPECT_LT(peak, 32767);  // headroom: never at full scale
        EXPECT_GT(peak, 16384);  // loud enough to be heard: above -6 dBFS
    }
}

}  // namespace
}  // namespace zoruka
