#pragma once
// How fast a peer sends: the arrival times of its last frames, so many as it may send in a
// second. One more within that second is a flood, whatever the frame: a ping counts as much as
// a press or a picture.

#include <cstddef>
#include <vector>

#include "engine/seams.h"

namespace zoruka {

class FloodWatch {
  public:
    explicit FloodWatch(std::size_t mostPerSecond) : arrivals_(mostPerSecond, 0) {}

    // Counts a frame arriving now; true when it is one too many.
    bool Flooded(Tick now);
    void Clear();

  private:
    std::vector<Tick> arrivals_;  // a ring, the oldest at next_; 0 for none yet
    std::size_t next_ = 0;
};

}  // namespace zoruka
