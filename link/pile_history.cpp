/*
 * Keeps the tops in a ring indexed by version modulo 64: version 70 overwrites version 6, and the
 * version stored in the slot tells a lookup which one it holds.
 */
#include "link/pile_history.h"

namespace zoruka {

void PileHistory::Sent(std::uint32_t version, Tick at, const PileTops& tops) {
    if (newest_) {
        Entry& replaced = EntryOf(*newest_);
        if (replaced.Used && replaced.Version == *newest_) {
            replaced.ReplacedAt = at;
        }
    }
    EntryOf(version) = {version, std::nullopt, tops, true};
    newest_ = version;
}

std::optional<PileTops> PileHistory::SeenTops(std::uint32_t version, Tick now, Tick within) const {
    const Entry& entry = entries_[version % Kept];
    // The newest entry has no ReplacedAt, so it never grows too old.
    if (!entry.Used || entry.Version != version ||
        (entry.ReplacedAt && now - *entry.ReplacedAt > within)) {
        return std::nullopt;
    }
    return entry.Tops;
}

}  // namespace zoruka
