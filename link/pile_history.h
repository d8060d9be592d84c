#pragma once
// The pile tops of the last pictures sent, with when each stopped being the newest: what a
// press that saw an older picture saw on the piles.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/cards.h"
#include "engine/seams.h"

namespace zoruka {

using PileTops = std::array<CardCode, 2>;

class PileHistory {
  public:
    static constexpr std::size_t Kept = 64;

    // A picture of this version went out at `at`; the one before it stops being the newest.
    void Sent(std::uint32_t version, Tick at, const PileTops& tops);
    // The tops the picture of this version showed, when it is still kept and is the newest or
    // was replaced by a newer one at most `within` before now. However long a board stood
    // still, a press answering its change within `within` is judged on what its screen showed.
    std::optional<PileTops> SeenTops(std::uint32_t version, Tick now, Tick within) const;
    void Clear() { *this = {}; }

  private:
    struct Entry {
        std::uint32_t Version = 0;
        std::optional<Tick> ReplacedAt;
        PileTops Tops{};
        bool Used = false;
    };
    Entry& EntryOf(std::uint32_t version) { return entries_[version % Kept]; }
    std::array<Entry, Kept> entries_{};
    std::optional<std::uint32_t> newest_;
};

}  // namespace zoruka
