/*
 * Checks the board's scene through its own queries, with no window opened. The tests build a fresh
 * scene and lay it out before anything else, since the places, hit tests and change reports they
 * check start from that layout. They then show, hide, move or restack controls and ask where a
 * control lies, whether it is shown, or which one is under a point. Two notions of visibility run
 * through the checks: a control's own flag, and whether it is really shown, which also depends on
 * its parent.
 */
#include "scene/board_scene.h"

#include <gtest/gtest.h>

#include <set>

namespace zoruka {
namespace {

// Left and Top count from the board's corner even for a child: SigColor(0) is expected at 328,
// 208, which is 56 right of and 8 below its parent SigBackPic at 272, 200.
struct Expected {
    int Control;
    int Left, Top;
};

// Every control's place as the board lays it out, on the board (children included).
const Expected BoardPlaces[] = {
    {BaPic(0), 144, 312},    {BaPic(1), 232, 312},    {BaPic(2), 320, 312},
    {BaPic(3), 408, 312},    {BaPic(4), 144, 24},     {BaPic(5), 232, 24},
    {BaPic(6), 320, 24},     {BaPic(7), 408, 24},     {DaiPic(0), 144, 152},
    {DaiPic(1), 128, 168},   {DaiPic(2), 144, 184},   {DaiPic(3), 160, 168},
    {DaiPic(4), 408, 152},   {DaiPic(5), 392, 168},   {DaiPic(6), 408, 184},
    {DaiPic(7), 424, 168},   {TePic(0), 40, 312},     {TePic(1), 48, 304},
    {TePic(2), 504, 24},     {TePic(3), 512, 16},     {TeTxt(0), 48, 336},
    {TeTxt(1), 512, 48},     {SigBackPic, 272, 200},  {SigColor(0), 328, 208},
    {SigColor(1), 304, 208}, {SigColor(2), 280, 208}, {FoulPic(0), 288, 248},
    {FoulPic(1), 288, 136},  {GoTePic(0), 40, 206},   {GoTePic(1), 504, 120},
    {GoBaPic(0), 496, 312},  {GoBaPic(1), 56, 24},    {TitlePic, 192, 136},
    {CmdStart, 252, 204},
};

TEST(BoardScene, LayoutPutsEveryControlInPlaceHidden) {
    BoardScene scene;
    scene.LayoutBoard();
    for (const Expected& e : BoardPlaces) {
        const Rect r = scene.BoundsOnBoard(e.Control);
        EXPECT_EQ(r.Left, e.Left) << e.Control;
        EXPECT_EQ(r.Top, e.Top) << e.Control;
        // The range test relies on the three lamps having consecutive, rising control numbers.
        // Their own flag is on after layout, but the hidden SigBackPic keeps them from being
        // shown.
        const bool lamp = e.Control >= SigColor(0) && e.Control <= SigColor(2);
        EXPECT_EQ(scene.At(e.Control).Visible, lamp) << e.Control;
        EXPECT_FALSE(scene.IsShown(e.Control)) << "lamps show only with the signal";
    }
    EXPECT_EQ(scene.BoundsOnBoard(TeTxt(0)), (Rect{48, 336, 57, 49}));
    EXPECT_EQ(scene.BoundsOnBoard(SigBackPic), (Rect{272, 200, 81, 32}));
    EXPECT_EQ(scene.BoundsOnBoard(SigColor(1)), (Rect{304, 208, 17, 17}));
    EXPECT_EQ(scene.BoundsOnBoard(FoulPic(1)), (Rect{288, 136, 48, 48}));
    EXPECT_EQ(scene.BoundsOnBoard(TitlePic), (Rect{192, 136, 240, 120}));
    EXPECT_EQ(scene.BoundsOnBoard(CmdStart), (Rect{252, 204, 125, 25}));
    EXPECT_EQ(scene.BoundsOnBoard(MsgWinPic).Width, 72);
    EXPECT_EQ(scene.BoundsOnBoard(MsgDrawPic).Height, 32);
    EXPECT_FALSE(scene.StartIsDefault());
    EXPECT_EQ(scene.CountFontPoints(), 40);
    EXPECT_EQ(scene.StartFontPoints(), 14);
}

TEST(BoardScene, FontSizesFollowTheScreenResolutionButPlacesDoNot) {
    BoardScene scene;
    // An inch is 1440 twips, so 120 pixels per inch gives 12 twips per pixel. The expected sizes
    // shrink to four fifths: 40 becomes 32, and 14 becomes 11.2, expected as 11.
    scene.SetTwipsPerPixel(1440.0 / 120.0);
    scene.LayoutBoard();
    EXPECT_EQ(scene.CountFontPoints(), 32);
    EXPECT_EQ(scene.StartFontPoints(), 11);
    EXPECT_EQ(scene.BoundsOnBoard(BaPic(3)).Left, 408);
}

TEST(BoardScene, IdleScreenShowsTitleAndStartInFront) {
    BoardScene scene;
    scene.LayoutBoard();
    // These controls are shown first so that the checks below can tell what the idle screen hides
    // from what it leaves alone.
    scene.ShowCard(TePic(0), 0);
    scene.ShowCard(BaPic(2), 17);
    scene.ShowCard(DaiPic(5), 3);
    scene.SetVisible(SigBackPic, true);
    scene.SetVisible(FoulPic(1), true);
    scene.SetVisible(GoTePic(0), true);
    scene.ShowIdleScreen();
    EXPECT_TRUE(scene.IsShown(TitlePic));
    EXPECT_TRUE(scene.IsShown(CmdStart));
    EXPECT_EQ(scene.BoundsOnBoard(CmdStart).Top, 272);
    EXPECT_TRUE(scene.StartIsDefault());
    // This point hits the button only at its idle place, rows 272 to 296; at its layout top of 204
    // it would end above row 280.
    EXPECT_EQ(scene.ControlAt(260, 280), CmdStart);
    EXPECT_EQ(scene.ControlAt(200, 140), TitlePic);
    EXPECT_FALSE(scene.IsShown(DaiPic(5)));
    EXPECT_FALSE(scene.IsShown(SigBackPic));
    EXPECT_FALSE(scene.IsShown(FoulPic(1)));
    // Field cards, hand piles and go-marks are left as they were.
    EXPECT_TRUE(scene.IsShown(BaPic(2)));
    EXPECT_TRUE(scene.IsShown(TePic(0)));
    EXPECT_TRUE(scene.IsShown(GoTePic(0)));

    // Hiding the button must also end its role as the default.
    scene.PlaceStartButton(true, false);
    EXPECT_FALSE(scene.IsShown(CmdStart));
    EXPECT_FALSE(scene.StartIsDefault());
}

TEST(BoardScene, HandPileShowsTwoOneOrNoBacks) {
    struct Case {
        int Count;
        // The cases sit on both sides of the limits: the back needs at least 5 cards, the front at
        // least 1.
        bool Front, Back;
    } const cases[] = {
        {22, true, true}, {5, true, true}, {4, true, false}, {1, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        BoardScene scene;
        scene.LayoutBoard();
        // All four pictures start shown, so a hidden one proves that the update hid it. Side 1
        // owns pictures 2 and 3.
        for (int i = 0; i < 4; ++i) {
            scene.ShowCard(TePic(i), 0);
        }
        scene.UpdateHandDisplay(1, c.Count, true);
        EXPECT_EQ(scene.IsShown(TePic(2)), c.Front) << c.Count;
        EXPECT_EQ(scene.IsShown(TePic(3)), c.Back) << c.Count;
        EXPECT_EQ(scene.IsShown(TeTxt(1)), c.Front) << "the count goes with its pile";
        // The text is updated even at zero, when the count itself is hidden.
        EXPECT_EQ(scene.At(TeTxt(1)).Text, std::to_string(c.Count));
        EXPECT_TRUE(scene.IsShown(TePic(0))) << "the other side is untouched";
    }
}

TEST(BoardScene, HitTestingFindsTheTopMostShownControl) {
    BoardScene scene;
    scene.LayoutBoard();
    for (int i = 0; i < 4; ++i) {
        scene.ShowCard(TePic(i), 0);
    }
    scene.UpdateHandDisplay(0, 30, true);
    EXPECT_EQ(scene.ControlAt(60, 350), TeTxt(0)) << "the count lies on its pile";
    EXPECT_EQ(scene.ControlAt(45, 320), TePic(0)) << "the front image lies on the back";
    // Row 306 is below the back's top at 304 but still above the front's at 312.
    EXPECT_EQ(scene.ControlAt(115, 306), TePic(1)) << "the back peeks out top right";
    EXPECT_EQ(scene.ControlAt(10, 10), -1);
    scene.ShowCard(DaiPic(0), 5);
    scene.ShowCard(DaiPic(1), 6);
    scene.BringToFront(DaiPic(1));
    // Both cards cover this point, so the one brought to the front last must win.
    EXPECT_EQ(scene.ControlAt(150, 200), DaiPic(1));
    scene.BringToFront(DaiPic(0));
    EXPECT_EQ(scene.ControlAt(150, 200), DaiPic(0));
}

TEST(BoardScene, ChangesReportOldAndNewPlaces) {
    BoardScene scene;
    scene.LayoutBoard();
    scene.TakeChanges([](int, Rect, Rect) {});
    scene.ShowCard(BaPic(1), 9);
    scene.SetVisible(GoBaPic(0), true);
    // Emptying the list again makes the places shown now the "before" of the next report.
    scene.TakeChanges([](int, Rect, Rect) {});
    scene.SetLeft(GoBaPic(0), 408);
    scene.SetVisible(BaPic(1), false);
    std::set<int> changed;
    scene.TakeChanges([&](int control, Rect before, Rect after) {
        changed.insert(control);
        if (control == GoBaPic(0)) {
            EXPECT_EQ(before, (Rect{496, 312, 71, 95}));
            EXPECT_EQ(after, (Rect{408, 312, 71, 95}));
        }
        if (control == BaPic(1)) {
            EXPECT_EQ(before, (Rect{232, 312, 71, 96}));
            // A control that is no longer shown reports an empty rectangle as its new place.
            EXPECT_EQ(after, Rect{});
        }
    });
    EXPECT_EQ(changed, (std::set<int>{GoBaPic(0), BaPic(1)}));
    // Taking the changes uses them up, so a second call with nothing altered reports none.
    int more = 0;
    scene.TakeChanges([&](int, Rect, Rect) { ++more; });
    EXPECT_EQ(more, 0);
    // Hiding a parent repaints its children too.
    scene.SetVisible(SigBackPic, true);
    scene.TakeChanges([](int, Rect, Rect) {});
    scene.SetVisible(SigBackPic, false);
    changed.clear();
    scene.TakeChanges([&](int control, Rect, Rect) { changed.insert(control); });
    // The lamps' own flags were not touched, yet they must be reported because they vanish with
    // their parent.
    EXPECT_EQ(changed, (std::set<int>{SigBackPic, SigColor(0), SigColor(1), SigColor(2)}));
}

}  // namespace
}  // namespace zoruka
