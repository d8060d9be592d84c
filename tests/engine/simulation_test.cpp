// Whole matches on the headless driver with random devices, options, timings and input,
// checking after every event that no card is lost or duplicated.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/headless_match.h"
#include "engine/match_clock.h"
#include "tests/engine/board_presses.h"

namespace zoruka {
namespace {

// The result as a person reads it off the board. Result pictures are centred on the foul
// marks, so the lower side's lies further down.
MatchResult ResultOnBoard(const BoardScene& scene) {
    if (scene.IsShown(MsgDrawPic)) {
        return MatchResult::Draw;
    }
    const auto sideOf = [&](int picture) {
        return scene.At(picture).Top >= scene.At(FoulPic(0)).Top ? 0 : 1;
    };
    if (scene.IsShown(MsgWinPic)) {
        return WonBy(sideOf(MsgWinPic));
    }
    if (scene.IsShown(MsgLosePic)) {
        return WonBy(OtherSide(sideOf(MsgLosePic)));
    }
    return MatchResult::None;
}

class CardLedger {
  public:
    // The deck as built: positions 1..count hold every card of the match once.
    void Deal(const Deck& deck, int builtCount) {
        built_.assign(54, 0);
        for (int i = 1; i <= builtCount; ++i) {
            ++built_[static_cast<std::size_t>(deck.At(i))];
        }
        piled_.assign(54, 0);
    }

    // Cards that landed on a pile since the last event show in the pile images that changed.
    void NotePiles(BoardScene& scene) {
        scene.TakeChanges([&](int control, Rect, Rect) {
            if (control >= DaiPic(0) && control <= DaiPic(7) && scene.IsShown(control)) {
                ++piled_[static_cast<std::size_t>(scene.At(control).Card)];
            }
        });
    }

    void Check(const Table& table, const char* event) {
        const Match& m = table.Record;
        const Deck& deck = table.Cards;
        SCOPED_TRACE(event);
        ASSERT_EQ(m.HandCount[0] + m.HandCount[1], deck.DeckCount());
        std::vector<int> seen(54, 0);
        for (int i = 1; i <= deck.DeckCount(); ++i) {
            ++seen[static_cast<std::size_t>(deck.At(i))];
        }
        for (int side = 0; side < 2; ++side) {
            int count = 0;
            for (int slot = 0; slot < 4; ++slot) {
                const CardCode card = m.FieldCard[side][slot];
                if (card != NoCard) {
                    ++count;
                    ++seen[static_cast<std::size_t>(card)];
                }
                ASSERT_EQ(table.Scene.IsShown(BaPic(side * 4 + slot)), card != NoCard);
            }
            ASSERT_EQ(m.FieldCount[side], count);
            ASSERT_GE(m.HandCount[side], 0);
        }
        for (std::size_t c = 0; c < seen.size(); ++c) {
            ASSERT_EQ(seen[c] + piled_[c], built_[c]) << "card " << c;
        }
        for (const Flip choice : m.FlipChoice) {
            ASSERT_TRUE(SlotOf(choice) >= SlotOf(FlipNone) && SlotOf(choice) < SlotCount);
        }
    }

  private:
    std::vector<int> built_, piled_;
};

std::int32_t PickFlag(std::mt19937& rng) {
    const std::int32_t flags[] = {-1, 0, 1};
    return flags[rng() % 3];
}

std::int32_t PickTime(std::mt19937& rng) {
    const std::int32_t times[] = {-100, 0, 1, 50, 760, 1000, 3000};
    return rng() % 4 == 0 ? static_cast<std::int32_t>(rng() % 5000) : times[rng() % 7];
}

GameSettings RandomSettings(std::mt19937& rng) {
    GameSettings s = InitialSettings();
    s.WaveDevices = 1;
    for (std::int32_t* flag :
         {&s.Sound, &s.Beep, &s.Count, &s.Right, &s.Joker, &s.Joint, &s.Whole, &s.Candy}) {
        *flag = PickFlag(rng);
    }
    const std::int32_t devices[] = {DevicePaso, DeviceMouse, DeviceKeybd, 3};
    s.Device = {devices[rng() % 4], devices[rng() % 4]};
    s.Skill = static_cast<std::int32_t>(rng() % 3);
    for (LevelTimes& t : s.Times) {
        t = {PickTime(rng), PickTime(rng), PickTime(rng), PickTime(rng), 0, 0};
    }
    // Now and then keys shared between slots and sides, and an isse key that is a slot key.
    if (rng() % 4 == 0) {
        s.KeyCode = {{{65, 66, 67, 68}, {67, 68, 69, 70}}};
        s.Isse = rng() % 2 == 0 ? 13 : 68;
    }
    return s;
}

// A person who acts every half second or so: plays a card that fits, calls isse when stuck,
// and now and then presses something at random (fouls, other sides, other controls).
void PersonActs(Table& table, std::mt19937& rng) {
    if (rng() % 10 != 0) {
        return;
    }
    const GameSettings& s = table.Settings;
    const int side = static_cast<int>(rng() % 2);
    const auto button = static_cast<int>(1 << (rng() % 3));
    if (rng() % 5 == 0 || IsComputerSide(s, side)) {
        if (rng() % 2 == 0) {
            testing::ClickControl(table, static_cast<int>(rng() % ControlCount), button);
        } else {
            testing::PressKeyCode(
                table, rng() % 3 == 0 ? s.Isse : static_cast<std::int32_t>(65 + rng() % 6));
        }
        return;
    }
    const Match& m = table.Record;
    const auto press = [&](int slot) {
        if (PlaysWithKeys(s, side)) {
            testing::PressKeyCode(
                table, s.KeyCode[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)]);
        } else {
            testing::ClickControl(table, BaPic(side * 4 + slot), button);
        }
    };
    for (int slot = 0; slot < 4 && rng() % 3 != 0; ++slot) {
        const CardCode card =
            m.FieldCard[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)];
        if (card != NoCard &&
            (CanStack(s, card, m.PileTop[0]) || CanStack(s, card, m.PileTop[1]))) {
            press(slot);
            return;
        }
    }
    if (m.HandCount[static_cast<std::size_t>(side)] > 0) {
        if (rng() % 2 == 0) {
            testing::PressKeyCode(table, s.Isse);
        } else {
            testing::ClickControl(table, TePic(side * 2), button);
        }
    } else {
        press(static_cast<int>(rng() % 4));  // declares a field card under Whole
    }
}

TEST(Simulation, RandomMatchesLoseNoCard) {
    std::mt19937 rng(20261220);
    constexpr int matches = 2000;
    int playable = 0;
    int ended = 0;
    for (int n = 0; n < matches; ++n) {
        SCOPED_TRACE(::testing::Message() << "match " << n);
        const GameSettings settings = RandomSettings(rng);
        // A side played by neither mouse nor keys (device 3) can hold a match up for ever.
        const bool canEnd = settings.Device[0] != 3 && settings.Device[1] != 3;
        playable += canEnd ? 1 : 0;
        HeadlessMatch match(settings, rng());
        Table& table = match.MatchTable();
        CardLedger ledger;
        match.Start();
        ledger.Deal(table.Cards, table.Record.HandCount[0] + table.Record.HandCount[1] + 8);
        ledger.NotePiles(table.Scene);
        ledger.Check(table, "deal");
        for (int tick = 0; tick < 6000 && table.Record.State != StateIdle; ++tick) {
            PersonActs(table, rng);
            ledger.NotePiles(table.Scene);
            ledger.Check(table, "input");
            match.Step();
            ledger.NotePiles(table.Scene);
            ledger.Check(table, "tick");
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
        if (table.Record.State == StateIdle) {
            ended += canEnd ? 1 : 0;
            EXPECT_NE(table.Record.Result, MatchResult::None);
            EXPECT_EQ(ResultOnBoard(table.Scene), table.Record.Result) << "the board shows it";
        }
    }
    // People pressing at random still finish most matches.
    EXPECT_GT(ended, playable * 3 / 4);
}

// Without the joker both sides hold 26 cards; with it the lower side holds one more.
TEST(Simulation, ComputerMatchesAllEndAndSplitEvenly) {
    for (std::int32_t whole : {-1, 0}) {
        SCOPED_TRACE(whole);
        GameSettings settings = InitialSettings();
        settings.Device = {DevicePaso, DevicePaso};
        settings.Whole = whole;
        settings.Joker = 0;
        HeadlessMatch match(settings, 99);
        std::array<int, 3> results{};  // draw, lower, upper
        constexpr int matches = 1000;
        for (int n = 0; n < matches; ++n) {
            match.Start();
            const MatchResult result = match.RunToEnd(200000);
            ASSERT_NE(result, MatchResult::None) << "match " << n << " did not end";
            EXPECT_EQ(ResultOnBoard(match.MatchTable().Scene), result);
            ++results[static_cast<std::size_t>(static_cast<int>(result) + 1)];
        }
        const int decided = results[1] + results[2];
        EXPECT_GT(results[1], decided * 2 / 5);
        EXPECT_GT(results[2], decided * 2 / 5);
        EXPECT_TRUE(match.Outside().Sounds.empty());
        EXPECT_EQ(match.Outside().ScoreSaves, matches);
    }
}

}  // namespace
}  // namespace zoruka
