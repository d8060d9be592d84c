#pragma once
// Cuts a byte stream into frames by their length prefix. A length of 0 or one above the
// limit of its direction is a fault as soon as its two bytes are read, before anything of the
// frame is kept; the reader holds at most one frame, and takes no byte past its end until the
// frame has been taken.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/link_fault.h"

namespace zoruka {

class FrameReader {
  public:
    // longestFrame: the most a length prefix may say (the type byte and the payload).
    explicit FrameReader(std::size_t longestFrame);

    // Takes bytes up to the end of the next frame and returns how many it took: all of them
    // unless a frame is complete (or was already) or the stream has a fault.
    std::size_t Feed(std::span<const std::uint8_t> bytes);

    bool FrameReady() const { return ready_; }
    // The complete frame, its type byte first; the reader then starts on the next.
    std::vector<std::uint8_t> TakeFrame();

    LinkFault Fault() const { return fault_; }

  private:
    std::size_t longestFrame_;
    std::uint8_t lengthBytes_[2] = {0, 0};
    std::size_t lengthRead_ = 0;
    std::size_t length_ = 0;
    std::vector<std::uint8_t> frame_;
    bool ready_ = false;
    LinkFault fault_ = LinkFault::None;
};

}  // namespace zoruka
