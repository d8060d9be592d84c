#pragma once
// Cards, their suits and ranks, and the one shuffled deck every card of a match comes from.

#include <array>
#include <cstdint>

#include "engine/seams.h"

namespace zoruka {

// 0 no card, 1..52 suit * 13 + rank, 53 the joker. Also the index of the card's picture,
// 0 being the card back.
using CardCode = std::int16_t;

inline constexpr CardCode NoCard = 0;
inline constexpr CardCode JokerCard = 53;
inline constexpr int CardImageCount = 54;

// Int((code - 1) / 13) rounded toward minus infinity: 0..3 for suited cards, 4 the joker,
// -1 for no card.
constexpr int CardSuit(CardCode code) {
    const int shifted = code - 1;
    return shifted >= 0 ? shifted / 13 : -((12 - shifted) / 13);
}

// 1..13 for suited cards, 1 for the joker, 13 for no card.
constexpr int CardRank(CardCode code) {
    return code - 13 * CardSuit(code);
}

// Exclusion mask bits of BuildDeck.
inline constexpr std::int32_t ExcludeJoker = 1;
constexpr std::int32_t ExcludeRank(int rank) {
    return std::int32_t{1} << rank;
}
constexpr std::int32_t ExcludeSuit(int suit) {
    return std::int32_t{1} << (14 + suit);
}

class Deck {
  public:
    // Builds a new shuffled deck without the cards the mask names, by rejection sampling:
    // every candidate is drawn from all 53 codes. Returns the number of cards.
    int BuildDeck(std::int32_t exclusionMask, RandomSource& random);

    // The top card, or NoCard (changing nothing) when the deck is empty.
    CardCode DrawCard();

    int DeckCount() const { return count_; }

    // Position 1..53; DeckCount() is the top. Positions above it keep old codes.
    CardCode At(int position) const { return cards_[static_cast<std::size_t>(position)]; }

  private:
    std::array<CardCode, 54> cards_{};
    int count_ = 0;
};

}  // namespace zoruka
