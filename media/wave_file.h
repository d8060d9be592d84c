#pragma once
// Reading a RIFF/WAVE file into samples the sound output can play as they are.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zoruka {

// How the samples of a decoded wave are stored. 24-bit files are widened to 32 bits, since
// sound outputs take 8, 16 and 32-bit integers and 32-bit floats only.
enum class SampleType : std::uint8_t { UInt8, Int16, Int32, Float32 };

struct PcmSound {
    SampleType Type = SampleType::Int16;
    int Channels = 0;
    int SampleRate = 0;
    std::string Samples;  // whole frames, interleaved, little-endian
};

// Decodes the bytes of a whole wave file: uncompressed PCM (8, 16, 24 or 32 bits) or 32-bit
// float, plain or in the extensible format, 1 to 8 channels, 8,000 to 192,000 frames a
// second. Nothing when the bytes are no such file, or when a chunk it needs is cut short, as
// in a file whose copy broke off.
std::optional<PcmSound> DecodeWave(std::string_view file);

// The same sound in 16-bit samples: 32-bit integers keep their upper half, floats are scaled to
// the 16-bit range, rounded, and held to it; 8 and 16-bit sounds are left as they are.
PcmSound WithSamplesOf16Bits(PcmSound sound);

}  // namespace zoruka
