#include "engine/cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/headless_match.h"
#include "engine/sources.h"
#include "tests/support/scripted_random.h"

namespace zoruka {
namespace {

TEST(Cards, SuitAndRankOfEveryCode) {
    struct Case {
        CardCode Code;
        int Suit, Rank;
    } const cases[] = {{0, -1, 13}, {1, 0, 1},  {13, 0, 13}, {14, 1, 1},
                       {26, 1, 13}, {27, 2, 1}, {52, 3, 13}, {53, 4, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CardSuit(c.Code), c.Suit) << c.Code;
        EXPECT_EQ(CardRank(c.Code), c.Rank) << c.Code;
    }
}

std::vector<CardCode> DeckCards(const Deck& deck) {
    std::vector<CardCode> cards;
    for (int i = 1; i <= deck.DeckCount(); ++i) {
        cards.push_back(deck.At(i));
    }
    std::sort(cards.begin(), cards.end());
    return cards;
}

std::vector<CardCode> Codes(int from, int to) {
    std::vector<CardCode> codes;
    for (int c = from; c <= to; ++c) {
        codes.push_back(static_cast<CardCode>(c));
    }
    return codes;
}

TEST(Cards, BuildDeckHoldsEachRemainingCardOnce) {
    SeededRandom random(7);
    Deck deck;
    EXPECT_EQ(deck.BuildDeck(0, random), 53);
    EXPECT_EQ(DeckCards(deck), Codes(1, 53));
    EXPECT_EQ(deck.BuildDeck(ExcludeJoker, random), 52);
    EXPECT_EQ(DeckCards(deck), Codes(1, 52));

    // Aces and all spades: the ace of spades is subtracted once, and the joker (rank 1 of
    // suit 4) is no ace.
    EXPECT_EQ(deck.BuildDeck(ExcludeRank(1) | ExcludeSuit(0), random), 37);
    for (CardCode c : DeckCards(deck)) {
        EXPECT_NE(CardSuit(c), 0);
        EXPECT_TRUE(CardRank(c) != 1 || c == JokerCard) << c;
    }
    // Bits above 17 are ignored.
    EXPECT_EQ(deck.BuildDeck(1 << 20, random), 53);
}

// Rejection sampling: a candidate already taken is drawn again, and the first card drawn
// lands at position 1 (the bottom), the last at the top.
TEST(Cards, BuildDeckRedrawsTakenCandidates) {
    // Everything but the clubs 11..13 and the joker is excluded by suit: 4 cards remain.
    const std::int32_t mask = ExcludeSuit(0) | ExcludeSuit(1) | ExcludeSuit(2) | ExcludeRank(1) |
                              ExcludeRank(2) | ExcludeRank(3) | ExcludeRank(4) | ExcludeRank(5) |
                              ExcludeRank(6) | ExcludeRank(7) | ExcludeRank(8) | ExcludeRank(9) |
                              ExcludeRank(10);
    // Code = Int(53x) + 1: 0.0 gives 1 (taken), 52/53 gives 53 the joker, 51/53 gives 52.
    auto fraction = [](int code) { return (code - 1 + 0.5) / 53.0; };
    testing::ScriptedRandom random;
    random.Push({fraction(1), fraction(53), fraction(53), fraction(52), fraction(5), fraction(50),
                 fraction(52), fraction(51)});
    Deck deck;
    ASSERT_EQ(deck.BuildDeck(mask, random), 4);
    EXPECT_EQ(random.Draws, 8) << "every fraction used, no more";
    EXPECT_EQ(deck.At(1), 53);
    EXPECT_EQ(deck.At(2), 52);
    EXPECT_EQ(deck.At(3), 50);
    EXPECT_EQ(deck.At(4), 51);
    EXPECT_EQ(deck.DrawCard(), 51);
    EXPECT_EQ(deck.DeckCount(), 3);
}

TEST(Cards, DrawingFromAnEmptyDeckGivesNoCard) {
    SeededRandom random(1);
    Deck deck;
    EXPECT_EQ(deck.DrawCard(), NoCard);
    deck.BuildDeck(ExcludeJoker, random);
    for (int i = 0; i < 52; ++i) {
        EXPECT_NE(deck.DrawCard(), NoCard);
    }
    EXPECT_EQ(deck.DrawCard(), NoCard);
    EXPECT_EQ(deck.DeckCount(), 0);
}

// Skipping fractions leaves a generator where drawing them would, across the boundaries at
// which the generator refills its state (every 312 draws), and the headless driver counts
// skipped fractions as draws.
TEST(Random, SkippedFractionsAreDrawnAndCounted) {
    for (const int count : {0, 1, 5, 311, 312, 313, 1000}) {
        SeededRandom drawn(99);
        SeededRandom skipped(99);
        CountingRandom counted(99);
        drawn.NextFraction();  // start off the refill boundary too
        skipped.NextFraction();
        counted.NextFraction();
        for (int i = 0; i < count; ++i) {
            drawn.NextFraction();
        }
        skipped.Skip(count);
        counted.Skip(count);
        const double next = drawn.NextFraction();
        EXPECT_EQ(skipped.NextFraction(), next) << count;
        EXPECT_EQ(counted.NextFraction(), next) << count;
        EXPECT_EQ(counted.Draws(), count + 2) << count;
    }
    // A scripted source hands its skipped fractions out to nobody, in their turn.
    testing::ScriptedRandom scripted;
    scripted.Push({0.1, 0.2, 0.3});
    scripted.Skip(2);
    EXPECT_EQ(scripted.NextFraction(), 0.3);
    EXPECT_EQ(scripted.Draws, 3);
}

TEST(Cards, EveryCardIsEquallyLikelyOnTop) {
    SeededRandom random(2024);
    std::vector<int> onTop(54, 0);
    constexpr int builds = 26500;
    Deck deck;
    for (int i = 0; i < builds; ++i) {
        deck.BuildDeck(0, random);
        ++onTop[static_cast<std::size_t>(deck.At(53))];
    }
    for (int code = 1; code <= 53; ++code) {
        // 500 expected; the bounds lie beyond five standard deviations.
        EXPECT_GT(onTop[static_cast<std::size_t>(code)], 380) << code;
        EXPECT_LT(onTop[static_cast<std::size_t>(code)], 620) << code;
    }
}

}  // namespace
}  // namespace zoruka
