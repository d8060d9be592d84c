#pragma once
// A table on a manual clock with a chosen deck order and chosen random fractions.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/match.h"
#include "engine/match_clock.h"
#include "engine/match_commands.h"
#include "engine/recording_outside.h"
#include "engine/sources.h"
#include "scene/board_scene.h"
#include "tests/support/scripted_random.h"

namespace zoruka::testing {

// The fraction that BuildDeck turns into this card code.
inline double FractionForCard(CardCode code) {
    return (code - 1 + 0.5) / 53.0;
}

// Fractions x for which Int(n * x) is k.
inline double FractionForChoice(int k, int n) {
    return (k + 0.5) / n;
}

// Suited cards of spades by rank, for readable fixtures.
constexpr CardCode Spade(int rank) {
    return static_cast<CardCode>(rank);
}
constexpr CardCode Heart(int rank) {
    return static_cast<CardCode>(13 + rank);
}
constexpr CardCode Club(int rank) {
    return static_cast<CardCode>(39 + rank);
}

struct TestTable {
    TestTable() { Settings.WaveDevices = 1; }

    // Builds a deck whose top cards are `topFirst` (the first is drawn first), the rest
    // below them in ascending order, by scripting BuildDeck's draws; then deals.
    void Deal(const std::vector<CardCode>& topFirst) {
        const bool joker = JokerOn(Settings);
        std::vector<CardCode> bottomFirst;
        for (int c = 1; c <= (joker ? 53 : 52); ++c) {
            bool listed = false;
            for (CardCode t : topFirst) {
                listed = listed || t == c;
            }
            if (!listed) {
                bottomFirst.push_back(static_cast<CardCode>(c));
            }
        }
        for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
            bottomFirst.push_back(*it);
        }
        for (CardCode c : bottomFirst) {
            Random.Push(FractionForCard(c));
        }
        StartGame(Game);
        ASSERT_TRUE(Random.Script.empty());
    }

    // Deals a deck in the order the fallback generator gives, and runs the countdown.
    void DealAndPlay() {
        StartGame(Game);
        RunCountdown();
    }

    // Ticks every 50 ms until the flip has happened.
    void RunCountdown() {
        for (int i = 0; i < 100 && Game.Record.State == StateCountdown; ++i) {
            Tick(50);
        }
    }

    void Tick(zoruka::Tick milliseconds = 50) {
        Clock.Advance(milliseconds);
        MasterClockTick(Game);
    }

    // Puts a chosen position on the board: field cards per side (0 for empty), pile tops and
    // hand counts; the deck is drawn down to match the hands.
    void SetPosition(const std::array<std::array<CardCode, 4>, 2>& field,
                     std::array<CardCode, 2> piles, std::array<int, 2> hands) {
        Match& m = Game.Record;
        for (int side = 0; side < 2; ++side) {
            m.FieldCount[side] = 0;
            for (int slot = 0; slot < 4; ++slot) {
                m.FieldCard[side][slot] = field[side][slot];
                if (field[side][slot] != NoCard) {
                    Scene.ShowCard(BaPic(side * 4 + slot), field[side][slot]);
                } else {
                    Scene.SetVisible(BaPic(side * 4 + slot), false);
                }
                m.FieldCount[side] += field[side][slot] != NoCard ? 1 : 0;
            }
            m.HandCount[side] = hands[side];
        }
        m.PileTop = piles;
        while (Game.Cards.DeckCount() > hands[0] + hands[1]) {
            Game.Cards.DrawCard();
        }
    }

    GameSettings Settings = InitialSettings();
    BoardScene Scene;
    ManualTickSource Clock{100000};
    ScriptedRandom Random;
    RecordingOutside Outside;
    Table Game{Settings, Scene, Clock, Random, Outside};
};

}  // namespace zoruka::testing
