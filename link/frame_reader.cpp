/*
 * Gathers one length-prefixed frame at a time from bytes split anywhere: Feed keeps the partial
 * prefix and body between calls, and TakeFrame must empty a finished frame before Feed takes more.
 */
#include "link/frame_reader.h"

#include <algorithm>

namespace zoruka {

FrameReader::FrameReader(std::size_t longestFrame) : longestFrame_(longestFrame) {
    frame_.reserve(longestFrame);
}

std::size_t FrameReader::Feed(std::span<const std::uint8_t> bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size() && !ready_ && fault_ == LinkFault::None) {
        if (lengthRead_ < 2) {
            lengthBytes_[lengthRead_++] = bytes[taken++];
            if (lengthRead_ == 2) {
                // High byte first: 0x01 0x02 means 258.
                length_ = (std::size_t{lengthBytes_[0]} << 8) | lengthBytes_[1];
                if (length_ == 0) {
                    fault_ = LinkFault::EmptyFrame;
                } else if (length_ > longestFrame_) {
                    fault_ = LinkFault::FrameTooLong;
                }
            }
            continue;
        }
        // With a length of 10, 4 bytes held and 20 given, 6 are taken and 14 left for the next
        // call.
        const std::size_t wanted = std::min(length_ - frame_.size(), bytes.size() - taken);
        frame_.insert(frame_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(taken),
                      bytes.begin() + static_cast<std::ptrdiff_t>(taken + wanted));
        taken += wanted;
        ready_ = frame_.size() == length_;
    }
    return taken;
}

std::vector<std::uint8_t> FrameReader::TakeFrame() {
    std::vector<std::uint8_t> frame;
    if (!ready_) {
        return frame;
    }
    frame.swap(frame_);
    // The swap gave the reserved storage away with the frame.
    frame_.reserve(longestFrame_);
    ready_ = false;
    lengthRead_ = 0;
    length_ = 0;
    return frame;
}

}  // namespace zoruka
