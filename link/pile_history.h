#pragma once
// The pile tops of the last pictures sent, with their send times: what a press that saw an
// older picture saw on the piles.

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

    void Sent(std::uint32_t version, Tick at, const PileTops& tops);
    // The tops the picture of this version showed, when it is still kept and was sent at most
    // `within` before now.
    std::optional<PileTops> SeenTops(std::uint32_t version, Tick now, Tick within) const;
    void Clear() { entries_ = {}; }

  private:
    struct Entry {
        std::uint32_t Version = 0;
        Tick SentAt = 0;
        PileTops Tops{};
        bool Used = false;
    };
    std::array<Entry, Kept> entries_{};
};

}  // namespace zoruka
