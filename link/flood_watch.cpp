/*
 * Judges each arrival by one comparison with the oldest kept time, which a counted frame
 * overwrites and a refused one leaves.
 */
#include "link/flood_watch.h"

#include <algorithm>

namespace zoruka {

bool FloodWatch::Flooded(Tick now) {
    Tick& oldest = arrivals_[next_];
    if (oldest != 0 && now - oldest < window_) {
        return true;
    }
    oldest = now;
    next_ = (next_ + 1) % arrivals_.size();
    return false;
}

void FloodWatch::Clear() {
    std::fill(arrivals_.begin(), arrivals_.end(), 0);
    next_ = 0;
}

}  // namespace zoruka
