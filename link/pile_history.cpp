/*
 * Keeps sent pile tops in a ring indexed by version.
 */
#include "link/pile_history.h"

namespace zoruka {

void PileHistory::Sent(std::uint32_t version, Tick at, const PileTops& tops) {
    entries_[version % Kept] = {version, at, tops, true};
}

std::optional<PileTops> PileHistory::SeenTops(std::uint32_t version, Tick now, Tick within) const {
    const Entry& entry = entries_[version % Kept];
    // Version 70 overwrites version 6 in slot 6, so the stored version must match.
    if (!entry.Used || entry.Version != version || now - entry.SentAt > within) {
        return std::nullopt;
    }
    return entry.Tops;
}

}  // namespace zoruka
