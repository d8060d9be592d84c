#pragma once
// Big-endian integers on the wire: a writer that appends them and a reader whose cursor never
// leaves its bytes. An over-read fails the reader instead of reading past the end, and
// Finish() fails when bytes are left over, so a short or a padded message is always caught.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zoruka {

class WireWriter {
  public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

class WireReader {
  public:
    explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Each returns 0 once the reader has failed or would read past the end.
    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // Every read so far found its bytes.
    bool Ok() const { return ok_; }
    // Every read found its bytes and none are left.
    bool Finish() const { return ok_ && at_ == bytes_.size(); }
    std::size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }

  private:
    bool Need(std::size_t count);

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace zoruka
