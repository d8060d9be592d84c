#pragma once
// How fast a peer sends: the arrival times of its last frames, so many as it may send within a
// window of time. One more within that window is a flood, whatever the frame: a ping counts as
// much as a press or a picture.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/seams.h"

namespace zoruka {

class FloodWatch {
  public:
    FloodWatch(Tick window, std::size_t most)
        : window_(window), arrivals_(std::max<std::size_t>(1, most), 0) {}

    // Counts a frame arriving now; true when it is one too many.
    bool Flooded(Tick now);
    void Clear();

  private:
    Tick window_;
    std::vector<Tick> arrivals_;  // a ring, the oldest at next_; 0 for none yet
    std::size_t next_ = 0;
};

}  // namespace zoruka
