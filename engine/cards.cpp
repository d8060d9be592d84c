/*
 * Fills the deck by drawing random codes and skipping those excluded or already used, then deals
 * from the highest position down. Until BuildDeck has run, the deck counts as empty.
 */
#include "engine/cards.h"

#include <cmath>

namespace zoruka {

int Deck::BuildDeck(std::int32_t exclusionMask, RandomSource& random) {
    // taken[suit][rank]; suit 4 holds only the joker at rank 1.
    std::array<std::array<bool, 14>, 5> taken{};
    for (int rank = 2; rank <= 13; ++rank) {
        taken[4][static_cast<std::size_t>(rank)] = true;
    }
    int count = 53;
    if ((exclusionMask & ExcludeJoker) != 0) {
        taken[4][1] = true;
        --count;
    }
    for (int rank = 1; rank <= 13; ++rank) {
        if ((exclusionMask & ExcludeRank(rank)) != 0) {
            for (int suit = 0; suit < 4; ++suit) {
                taken[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank)] = true;
            }
            count -= 4;
        }
    }
    for (int suit = 0; suit < 4; ++suit) {
        if ((exclusionMask & ExcludeSuit(suit)) == 0) {
            continue;
        }
        for (int rank = 1; rank <= 13; ++rank) {
            bool& card = taken[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank)];
            // A card already excluded by its rank is not subtracted twice: without rank 1 and suit
            // 0 the count goes 53 - 4 - 12 = 37.
            if (!card) {
                card = true;
                --count;
            }
        }
    }
    // The position advances only on a free card, so count must equal the free entries in taken;
    // were it larger, the loop would never end.
    for (int position = 1; position <= count;) {
        // A fraction from 0 up to but not including 1 gives 1..53; 0.5 gives 27, which is suit 2,
        // rank 1.
        const auto code = static_cast<CardCode>(std::floor(53.0 * random.NextFraction()) + 1);
        bool& card = taken[static_cast<std::size_t>(CardSuit(code))]
                          [static_cast<std::size_t>(CardRank(code))];
        if (card) {
            continue;
        }
        card = true;
        cards_[static_cast<std::size_t>(position)] = code;
        ++position;
    }
    count_ = count;
    return count;
}

CardCode Deck::DrawCard() {
    if (count_ < 1) {
        return NoCard;
    }
    return cards_[static_cast<std::size_t>(count_--)];
}

}  // namespace zoruka
