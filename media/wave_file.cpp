#include "media/wave_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace zoruka {

namespace {

constexpr std::size_t ChunkHeaderBytes = 8;
constexpr std::size_t PlainFormatBytes = 16;
constexpr std::size_t ExtensibleFormatBytes = 40;

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

constexpr int MaxChannels = 8;
// The rates a game sound is recorded at. Sound servers take rates from 1 Hz, but Qt's output
// divides by zero on rates below 50 Hz and brings the whole game down.
constexpr std::uint32_t MinSampleRate = 8000;
constexpr std::uint32_t MaxSampleRate = 192000;

// The extensible format names its real format by a GUID whose last 14 bytes are the same for
// PCM and float; its first two bytes are the plain format tag.
constexpr std::array<unsigned char, 14> SubFormatGuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t Read16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8U));
}

std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(Read16(bytes, at)) |
           (static_cast<std::uint32_t>(Read16(bytes, at + 2)) << 16U);
}

struct FormatChunk {
    std::uint16_t Tag = 0;
    int Channels = 0;
    std::uint32_t SampleRate = 0;
    int BlockAlign = 0;
    int BitsPerSample = 0;
};

std::optional<FormatChunk> ReadFormat(std::string_view body) {
    if (body.size() < PlainFormatBytes) {
        return std::nullopt;
    }
    FormatChunk format;
    format.Tag = Read16(body, 0);
    format.Channels = Read16(body, 2);
    format.SampleRate = Read32(body, 4);
    format.BlockAlign = Read16(body, 12);
    format.BitsPerSample = Read16(body, 14);
    if (format.Tag == FormatExtensible) {
        if (body.size() < ExtensibleFormatBytes) {
            return std::nullopt;
        }
        const std::string_view guid = body.substr(24, 16);
        for (std::size_t i = 0; i < SubFormatGuidTail.size(); ++i) {
            if (static_cast<unsigned char>(guid[i + 2]) != SubFormatGuidTail[i]) {
                return std::nullopt;
            }
        }
        format.Tag = Read16(guid, 0);
    }
    return format;
}

std::optional<SampleType> PlayableType(const FormatChunk& format) {
    if (format.Tag == FormatPcm) {
        switch (format.BitsPerSample) {
            case 8:
                return SampleType::UInt8;
            case 16:
                return SampleType::Int16;
            case 24:
            case 32:
                return SampleType::Int32;
            default:
                return std::nullopt;
        }
    }
    if (format.Tag == FormatFloat && format.BitsPerSample == 32) {
        return SampleType::Float32;
    }
    return std::nullopt;
}

// Each 3-byte sample becomes the top three bytes of a 4-byte one, keeping its sign and scale.
std::string Widen24To32(std::string_view samples) {
    std::string wide;
    wide.reserve(samples.size() / 3 * 4);
    for (std::size_t at = 0; at + 3 <= samples.size(); at += 3) {
        wide.push_back('\0');
        wide.append(samples.substr(at, 3));
    }
    return wide;
}

}  // namespace

std::optional<PcmSound> DecodeWave(std::string_view file) {
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    // The RIFF size is not trusted: writers get it wrong, and the chunks are bounded by the
    // file itself.
    std::optional<FormatChunk> format;
    std::optional<std::string_view> data;
    std::size_t at = 12;
    while (!(format && data) && file.size() - at >= ChunkHeaderBytes) {
        const std::string_view id = file.substr(at, 4);
        const std::uint64_t length = Read32(file, at + 4);
        const std::size_t body = at + ChunkHeaderBytes;
        if (length > file.size() - body) {
            return std::nullopt;  // cut short
        }
        const std::string_view content = file.substr(body, static_cast<std::size_t>(length));
        if (id == "fmt " && !format) {
            format = ReadFormat(content);
            if (!format) {
                return std::nullopt;
            }
        } else if (id == "data" && !data) {
            data = content;
        }
        // Chunks are padded to an even length; a missing pad byte at the very end is harmless.
        at = body + content.size() + (content.size() % 2);
        if (at > file.size()) {
            at = file.size();
        }
    }
    if (!format || !data) {
        return std::nullopt;
    }
    const std::optional<SampleType> type = PlayableType(*format);
    if (!type || format->Channels < 1 || format->Channels > MaxChannels ||
        format->SampleRate < MinSampleRate || format->SampleRate > MaxSampleRate ||
        format->BlockAlign != format->Channels * format->BitsPerSample / 8) {
        return std::nullopt;
    }
    // A last frame that is not whole is dropped rather than played as noise.
    const auto frameBytes = static_cast<std::size_t>(format->BlockAlign);
    const std::string_view frames = data->substr(0, data->size() - data->size() % frameBytes);

    PcmSound sound;
    sound.Type = *type;
    sound.Channels = format->Channels;
    sound.SampleRate = static_cast<int>(format->SampleRate);
    sound.Samples = format->BitsPerSample == 24 ? Widen24To32(frames) : std::string(frames);
    return sound;
}

PcmSound WithSamplesOf16Bits(PcmSound sound) {
    if (sound.Type != SampleType::Int32 && sound.Type != SampleType::Float32) {
        return sound;
    }
    std::string narrow(sound.Samples.size() / 2, '\0');
    for (std::size_t at = 0; at + 4 <= sound.Samples.size(); at += 4) {
        const std::uint32_t bits = Read32(sound.Samples, at);
        std::int32_t value = 0;
        if (sound.Type == SampleType::Int32) {
            value = static_cast<std::int32_t>(bits) >> 16;
        } else {
            float sample = 0;
            std::memcpy(&sample, &bits, sizeof sample);
            // NaN is held to silence.
            const float scaled = std::isnan(sample) ? 0.0F : std::round(sample * 32767.0F);
            value = static_cast<std::int32_t>(std::clamp(scaled, -32768.0F, 32767.0F));
        }
        const auto narrowed = static_cast<std::uint16_t>(value);
        narrow[at / 2] = static_cast<char>(narrowed & 0xFF);
        narrow[at / 2 + 1] = static_cast<char>(narrowed >> 8);
    }
    sound.Type = SampleType::Int16;
    sound.Samples = std::move(narrow);
    return sound;
}

}  // namespace zoruka
