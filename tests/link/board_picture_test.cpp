// The guest's scene follows the mirror table after every tick of seeded whole matches, and
// mirroring twice gives back the host's picture.

#include "link/board_picture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/headless_match.h"
#include "engine/match.h"
#include "engine/match_commands.h"

namespace zoruka {
namespace {

// The control of the other side that shows what this one shows on the host.
int OtherSidesControl(int control) {
    // The arithmetic is on raw control numbers, so it relies on BaPic(0) being 0. Moving by four
    // swaps the rows and keeps the slot: 2 becomes 6, and 6 comes back to 2.
    if (control < BaPic(8)) {
        return (control + 4) % 8;
    }
    // Four pictures belong to each pile, so moving by four swaps the left pile with the right one:
    // DaiPic(1) becomes DaiPic(5).
    if (control >= DaiPic(0) && control <= DaiPic(7)) {
        return DaiPic((control - DaiPic(0) + 4) % 8);
    }
    // Here the step is two, half of the four pictures: TePic(0) pairs with TePic(2).
    if (control >= TePic(0) && control <= TePic(3)) {
        return TePic((control - TePic(0) + 2) % 4);
    }
    // Each pair is matched both ways, which keeps the whole function its own inverse.
    for (const auto& pair :
         {std::pair{TeTxt(0), TeTxt(1)}, std::pair{FoulPic(0), FoulPic(1)},
          std::pair{GoTePic(0), GoTePic(1)}, std::pair{GoBaPic(0), GoBaPic(1)}}) {
        if (control == pair.first) {
            return pair.second;
        }
        if (control == pair.second) {
            return pair.first;
        }
    }
    // Whatever is left maps to itself; ExpectMirror reads g == c as a control that keeps the
    // host's place.
    return control;
}

// Which foul mark a result picture is centred on.
int SideOfResult(const BoardScene& scene, int picture) {
    // A smaller Top is higher on the board, so a result above the lower side's foul mark counts as
    // side 1.
    return scene.At(picture).Top < scene.At(FoulPic(0)).Top ? 1 : 0;
}

// The field mark of a row points at its outermost card: the last of the lower row from the
// right of it, the first of the upper row from the left of it.
int ExpectedMarkLeft(const BoardScene& scene, int side) {
    // Side 0 is searched from slot 3 down and side 1 from slot 0 up, so the first visible card
    // found is the outermost one.
    for (int k = 0; k < 4; ++k) {
        const int slot = side == 0 ? 3 - k : k;
        if (scene.At(BaPic(side * 4 + slot)).Visible) {
            const int left = scene.At(BaPic(side * 4 + slot)).Left;
            // The mark stands 88 beyond that card: a lower card at 320 gives 408, an upper one at
            // 144 gives 56.
            return side == 0 ? left + 88 : left - 88;
        }
    }
    // An empty row has no card to point at; returning the mark's own place makes the caller's
    // comparison hold.
    return scene.At(GoBaPic(side)).Left;
}

// Compares control by control through OtherSidesControl, then checks apart the field marks and
// result pictures, whose places follow rules of their own. An ASSERT here ends only this helper,
// so the caller has to look at HasFailure itself.
void ExpectMirror(const BoardScene& host, const BoardScene& guest, const std::string& where) {
    const BoardScene layout;
    for (int c = 0; c < ControlCount; ++c) {
        const int g = OtherSidesControl(c);
        const Control& h = host.At(c);
        const Control& shown = guest.At(g);
        SCOPED_TRACE(where + " control " + std::to_string(c));
        if (c == CmdStart) {
            EXPECT_FALSE(shown.Visible) << "only the host starts a match";
            continue;
        }
        ASSERT_EQ(shown.Visible, h.Visible);
        // The card and height of a hidden control may differ between the scenes without failing
        // the test.
        if (h.Visible && c < TeTxt(0)) {
            EXPECT_EQ(shown.Card, h.Card);
            EXPECT_EQ(shown.Height, h.Height);
        }
        EXPECT_EQ(shown.Text, h.Text);
        EXPECT_EQ(shown.Fill, h.Fill);
        const bool placedByRule =
            g == GoBaPic(0) || g == GoBaPic(1) || g == MsgWinPic || g == MsgLosePic;
        if (!placedByRule) {
            // Rows, piles, hands and marks stand where the guest's own board has them.
            EXPECT_EQ(shown.Left, g == c ? h.Left : layout.At(g).Left);
            EXPECT_EQ(shown.Top, g == c ? h.Top : layout.At(g).Top);
        }
        // Only the order within each pair must agree, not the Z values themselves, so the guest
        // may number its layers differently.
        for (int other = 0; other < ControlCount; ++other) {
            const bool hostBelow = h.Z < host.At(other).Z;
            const bool guestBelow = shown.Z < guest.At(OtherSidesControl(other)).Z;
            ASSERT_EQ(guestBelow, hostBelow) << "stacking against " << other;
        }
    }
    for (int side = 0; side < 2; ++side) {
        if (guest.At(GoBaPic(side)).Visible) {
            EXPECT_EQ(guest.At(GoBaPic(side)).Left, ExpectedMarkLeft(guest, side)) << where;
        }
    }
    // A result picture changes sides but keeps its column: the side read from Top flips, while
    // Left stays equal.
    for (const int result : {MsgWinPic, MsgLosePic}) {
        if (host.At(result).Visible) {
            EXPECT_EQ(SideOfResult(guest, result), 1 - SideOfResult(host, result)) << where;
            EXPECT_EQ(guest.At(result).Left, host.At(result).Left) << where;
        }
    }
}

// One seeded match setup. With DevicePaso the test's person leaves the lower side alone; with
// DeviceMouse it presses for that side.
struct MatchCase {
    const char* Name;
    std::int32_t LowerDevice;
    std::int32_t Whole;
    std::int32_t Joker;
    std::uint64_t Seed;
};

TEST(BoardPicture, GuestSceneIsTheMirrorAfterEveryTickOfWholeMatches) {
    const MatchCase cases[] = {
        {"computers", DevicePaso, FlagOn, FlagOn, 3},
        {"person, whole", DeviceMouse, FlagOn, FlagOn, 11},
        {"person, no joker", DeviceMouse, FlagOn, FlagOff, 12},
        {"person, not whole", DeviceMouse, FlagOff, FlagOn, 13},
    };
    for (const MatchCase& c : cases) {
        GameSettings settings = InitialSettings();
        settings.Device = {c.LowerDevice, DevicePaso};
        settings.Whole = c.Whole;
        settings.Joker = c.Joker;
        HeadlessMatch match(settings, c.Seed);
        // The presses have a generator of their own, seeded from the case, so a failing tick can
        // be reached again.
        std::mt19937 presses(static_cast<std::uint32_t>(c.Seed));
        // Kept for all rounds of a case, so anything an earlier picture wrongly left behind shows
        // up as a mismatch.
        BoardScene guest;
        bool sawFoul = false;
        match.Start();
        const auto person = [&](Table& table) {
            // The person presses a random card now and then, fouls included, and calls isse
            // at a stalemate.
            if (c.LowerDevice == DevicePaso || table.Record.State != StatePlaying) {
                return;
            }
            const auto press = [&table](int slot) {
                PressFieldCard(table, LocalPress({0, slot}, table.Scene.ShownCard(BaPic(slot)),
                                                 PileChoice::Either, PressDevice::Mouse));
            };
            if (table.Record.StalemateSeen) {
                CallLocalIsse(table);
                press(static_cast<int>(presses() % 4));
            } else if (presses() % 3 == 0) {
                // Mostly a card that fits, so that the person can empty its hand.
                const int slot = static_cast<int>(presses() % 4);
                const CardCode card = table.Record.FieldCard[0][At(slot)];
                const bool fits =
                    card != NoCard && (CanStack(table.Settings, card, table.Record.PileTop[0]) ||
                                       CanStack(table.Settings, card, table.Record.PileTop[1]));
                // A slot that does not fit, an empty one included, is still pressed one time in
                // five; these presses give the fouls that sawFoul waits for.
                if (fits || presses() % 5 == 0) {
                    press(slot);
                }
            }
        };
        std::int64_t tick = 0;
        for (int round = 0; round < 3; ++round) {
            // The count runs on through the rounds, so 20000 ticks bound the whole case and not a
            // single match.
            while (match.MatchTable().Record.State != StateIdle && tick < 20000) {
                person(match.MatchTable());
                match.Step();
                ++tick;
                const BoardScene& host = match.MatchTable().Scene;
                // The state is passed as 0 because ExpectMirror compares only what the scenes
                // show.
                const BoardPicture picture = TakePicture(host, 0);
                ASSERT_EQ(CheckPicture(picture), LinkFault::None) << c.Name << " tick " << tick;
                ASSERT_EQ(Mirrored(Mirrored(picture)), picture) << c.Name << " tick " << tick;
                ShowMirrored(picture, guest);
                ExpectMirror(host, guest, std::string(c.Name) + " tick " + std::to_string(tick));
                ASSERT_EQ(CheckPicture(TakePicture(guest, 0)), LinkFault::None);
                sawFoul = sawFoul || host.At(FoulPic(0)).Visible;
                // A failed EXPECT does not stop the test by itself; without this return one
                // lasting mismatch would be reported again on every later tick.
                if (HasFailure()) {
                    return;
                }
            }
            match.Start();
        }
        if (c.LowerDevice != DevicePaso) {
            EXPECT_TRUE(sawFoul) << c.Name;
        }
    }
}

TEST(BoardPicture, FieldMarksPointAtTheOutermostCardOfTheirNewRow) {
    BoardScene host;
    host.LayoutBoard();
    // The lower row gets slots 0 to 2 and the upper row slots 1 and 2, so the two rows end at
    // different places and a mark's place cannot simply be carried across.
    for (const int card : {BaPic(0), BaPic(1), BaPic(2), BaPic(5), BaPic(6)}) {
        host.ShowCard(card, 7);
    }
    host.ShowFieldMark(0, 2);  // right of the lower row's last card
    host.ShowFieldMark(1, 1);  // left of the upper row's first card
    ASSERT_EQ(host.At(GoBaPic(0)).Left, 408);
    ASSERT_EQ(host.At(GoBaPic(1)).Left, 144);
    BoardScene guest;
    ShowMirrored(TakePicture(host, 2), guest);
    // The host's slots 0 to 2 are now the upper row, whose first card stands at 144, and 144 - 88
    // = 56. Copying the host's 408 would point at the wrong end.
    EXPECT_EQ(guest.At(GoBaPic(1)).Left, 56) << "left of the first of slots 0..2, now on top";
    EXPECT_EQ(guest.At(GoBaPic(0)).Left, 408) << "right of the last of slots 1..2, now below";
    EXPECT_EQ(guest.At(GoBaPic(1)).Top, host.At(GoBaPic(1)).Top);
    EXPECT_TRUE(guest.At(GoBaPic(0)).Visible);
    const BoardPicture picture = TakePicture(host, 2);
    EXPECT_EQ(Mirrored(Mirrored(picture)), picture);
}

TEST(BoardPicture, TheGuestsSceneRepaintsOnlyWhatChanged) {
    HeadlessMatch match(InitialSettings(), 5);
    match.Start();
    BoardScene guest;
    ShowMirrored(TakePicture(match.MatchTable().Scene, 0), guest);
    // Drains the changes of the first showing, so that the count below starts from a scene with
    // nothing pending.
    guest.TakeChanges([](int, const Rect&, const Rect&) {});
    ShowMirrored(TakePicture(match.MatchTable().Scene, 0), guest);
    int changed = 0;
    guest.TakeChanges([&](int, const Rect&, const Rect&) { ++changed; });
    EXPECT_EQ(changed, 0) << "the same picture again changes nothing";
    match.Step();
    for (int i = 0; i < 40; ++i) {
        match.Step();
    }
    ShowMirrored(TakePicture(match.MatchTable().Scene, 0), guest);
    // The counter goes on from the 0 checked above, so it now holds only what the 41 steps
    // changed.
    guest.TakeChanges([&](int, const Rect&, const Rect&) { ++changed; });
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, ControlCount);
}

// A card the host brings to the front (a play onto a pile, a field card turned up) changes
// that card alone on the guest: the others keep their place in the stacking order, and
// nothing else is repainted.
TEST(BoardPicture, ACardBroughtToTheFrontChangesOnlyItselfOnTheGuest) {
    BoardScene host;
    host.LayoutBoard();
    for (int slot = 0; slot < 8; ++slot) {
        host.ShowCard(BaPic(slot), static_cast<std::int16_t>(slot + 1));
    }
    host.ShowCard(DaiPic(0), 20);
    host.ShowCard(DaiPic(4), 30);
    BoardScene guest;
    ShowMirrored(TakePicture(host, 2), guest);
    guest.TakeChanges([](int, const Rect&, const Rect&) {});
    for (const int control : {DaiPic(0), BaPic(1), DaiPic(4), BaPic(6), DaiPic(0), TePic(1)}) {
        SCOPED_TRACE("control " + std::to_string(control));
        host.BringToFront(control);
        ShowMirrored(TakePicture(host, 2), guest);
        std::vector<int> changed;
        guest.TakeChanges([&](int c, const Rect&, const Rect&) { changed.push_back(c); });
        EXPECT_EQ(changed, std::vector<int>{OtherSidesControl(control)});
        ExpectMirror(host, guest, "after the front");
    }
}

}  // namespace
}  // namespace zoruka
