/*
 * Splits integers into bytes and joins them again, checking the full width of a read before any
 * byte is taken.
 */
#include "link/wire.h"

namespace zoruka {

void WireWriter::U16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(value));
}

void WireWriter::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value >> 16));
    U16(static_cast<std::uint16_t>(value));
}

bool WireReader::Need(std::size_t count) {
    // at_ never passes the size, so this subtraction cannot wrap, as at_ + count could.
    if (ok_ && bytes_.size() - at_ >= count) {
        return true;
    }
    ok_ = false;
    return false;
}

std::uint8_t WireReader::U8() {
    if (!Need(1)) {
        return 0;
    }
    return bytes_[at_++];
}

std::uint16_t WireReader::U16() {
    if (!Need(2)) {
        return 0;
    }
    const auto value = static_cast<std::uint16_t>((bytes_[at_] << 8) | bytes_[at_ + 1]);
    at_ += 2;
    return value;
}

std::uint32_t WireReader::U32() {
    if (!Need(4)) {
        return 0;
    }
    // Read in its own statement, since the operands of | have no fixed order.
    const std::uint32_t high = U16();
    return (high << 16) | U16();
}

}  // namespace zoruka
