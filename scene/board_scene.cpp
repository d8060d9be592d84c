/*
 * Keeps one record per control of the board and turns game events (a new layout, a shown card, a
 * hand count, a result) into changes of those records. Writes to a record after construction go
 * through Mutable, which counts the change and marks the control for repainting; TakeChanges in
 * the header later hands out the marks with the old and new rectangles and clears them. The
 * constant Layout table gives the starting places, and LayoutBoard returns to it for each new
 * board. Children are placed relative to one parent image, so the geometry and hit tests resolve
 * that single level on each query.
 */
#include "scene/board_scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace zoruka {
namespace {

struct Placement {
    int Control;
    int Left, Top, Width, Height;
};

// Where LayoutBoard puts each control. Card boxes are 71 x 95 until a card is shown.
constexpr Placement Layout[] = {
    {BaPic(0), 144, 312, 71, 95},
    {BaPic(1), 232, 312, 71, 95},
    {BaPic(2), 320, 312, 71, 95},
    {BaPic(3), 408, 312, 71, 95},
    {BaPic(4), 144, 24, 71, 95},
    {BaPic(5), 232, 24, 71, 95},
    {BaPic(6), 320, 24, 71, 95},
    {BaPic(7), 408, 24, 71, 95},
    // Each centre pile is a cross of four images: top, left, bottom, right.
    {DaiPic(0), 144, 152, 71, 95},
    {DaiPic(1), 128, 168, 71, 95},
    {DaiPic(2), 144, 184, 71, 95},
    {DaiPic(3), 160, 168, 71, 95},
    {DaiPic(4), 408, 152, 71, 95},
    {DaiPic(5), 392, 168, 71, 95},
    {DaiPic(6), 408, 184, 71, 95},
    {DaiPic(7), 424, 168, 71, 95},
    // The back image of a hand pile peeks out 8 pixels up and to the right.
    {TePic(0), 40, 312, 71, 95},
    {TePic(1), 48, 304, 71, 95},
    {TePic(2), 504, 24, 71, 95},
    {TePic(3), 512, 16, 71, 95},
    {TeTxt(0), 8, 24, 57, 49},
    {TeTxt(1), 8, 24, 57, 49},
    {SigBackPic, 272, 200, 81, 32},
    {SigColor(0), 56, 8, 17, 17},
    {SigColor(1), 32, 8, 17, 17},
    {SigColor(2), 8, 8, 17, 17},
    {FoulPic(0), 288, 248, 48, 48},
    {FoulPic(1), 288, 136, 48, 48},
    {GoTePic(0), 40, 206, 71, 95},
    {GoTePic(1), 504, 120, 71, 95},
    {GoBaPic(0), 496, 312, 71, 95},
    {GoBaPic(1), 56, 24, 71, 95},
    {TitlePic, 192, 136, 240, 120},
    {MsgWinPic, 0, 0, 72, 32},
    {MsgLosePic, 0, 0, 72, 32},
    {MsgDrawPic, 0, 0, 72, 32},
    {CmdStart, 252, 204, 125, 25},
};

// Evaluated at compile time: row n must describe control n and no control may be left out.
// LayoutBoard relies on this when it looks up lamps and marks by Layout[Index(...)], so a new
// control needs its row at the matching position.
constexpr bool LayoutIsInControlOrder() {
    for (std::size_t row = 0; row < std::size(Layout); ++row) {
        if (Layout[row].Control != static_cast<int>(row)) {
            return false;
        }
    }
    return std::size(Layout) == static_cast<std::size_t>(ControlCount);
}
static_assert(LayoutIsInControlOrder(), "Layout is indexed by control");

constexpr int FieldColumnStep = 88;  // from one field card to the next
constexpr int StartLeft = 252;
constexpr int StartTopAtResult = 204;
constexpr int StartTopIdle = 272;

// The point sizes of the hand counts and of the Start button's caption at 96 dots per inch.
// The board is laid out in pixels; both sizes grow with the twips of a pixel so that the texts
// keep their size in pixels on a screen of any resolution (32 and 11 points at 120 dpi).
constexpr double CountFontPointsAt96Dpi = 40.0;
constexpr double StartFontPointsAt96Dpi = 14.0;

// Must name exactly the controls the constructor sets as a Parent. One left out would move or
// vanish without its label or lamps being marked for repainting.
bool HasChildren(int control) {
    return control == TePic(0) || control == TePic(2) || control == SigBackPic;
}

}  // namespace

BoardScene::BoardScene() {
    for (const Placement& p : Layout) {
        Control& c = controls_[Index(p.Control)];
        c.Left = p.Left;
        c.Top = p.Top;
        c.Width = p.Width;
        c.Height = p.Height;
    }
    controls_[Index(TeTxt(0))].Parent = TePic(0);
    controls_[Index(TeTxt(1))].Parent = TePic(2);
    for (int i = 0; i < 3; ++i) {
        controls_[Index(SigColor(i))].Parent = SigBackPic;
        controls_[Index(SigColor(i))].Kind = ControlKind::Lamp;
    }
    for (int i = 0; i < 2; ++i) {
        controls_[Index(TeTxt(i))].Kind = ControlKind::Label;
        controls_[Index(TeTxt(i))].Text = "00";
    }
    controls_[Index(CmdStart)].Kind = ControlKind::Button;

    const auto setPicture = [this](int control, Picture picture) {
        controls_[Index(control)].Shows = picture;
    };
    for (int i = 0; i < 8; ++i) {
        setPicture(BaPic(i), Picture::Card);
        setPicture(DaiPic(i), Picture::Card);
    }
    for (int i = 0; i < 4; ++i) {
        setPicture(TePic(i), Picture::Card);
    }
    setPicture(SigBackPic, Picture::SignalStripes);
    setPicture(FoulPic(0), Picture::Foul);
    setPicture(FoulPic(1), Picture::Foul);
    setPicture(GoTePic(0), Picture::GoDown);
    setPicture(GoTePic(1), Picture::GoUp);
    setPicture(GoBaPic(0), Picture::GoLeft);
    setPicture(GoBaPic(1), Picture::GoRight);
    setPicture(TitlePic, Picture::Title);
    setPicture(MsgWinPic, Picture::Win);
    setPicture(MsgLosePic, Picture::Lose);
    setPicture(MsgDrawPic, Picture::Draw);

    // Stacking order as placed: in control order, except that the front image of a hand
    // pile lies above its back image.
    for (int c = 0; c < ControlCount; ++c) {
        controls_[Index(c)].Z = c;
    }
    // After the swap TePic(0) has 17 and TePic(1) has 16, so a press where the two overlap finds
    // the front image.
    std::swap(controls_[Index(TePic(0))].Z, controls_[Index(TePic(1))].Z);
    std::swap(controls_[Index(TePic(2))].Z, controls_[Index(TePic(3))].Z);
    // One above the highest Z given out so far (36), so no control counts as the front one yet and
    // the first BringToFront gives 38.
    topZ_ = ControlCount;
    // The first TakeChanges thus visits every control, each with an empty old rectangle.
    changed_.set();
}

// Counts a change even if the caller then writes the value already there, so setters that may be
// called idly compare first. Read-only access belongs to At, which leaves the count and the marks
// alone.
Control& BoardScene::Mutable(int control) {
    ++changeCount_;
    changed_.set(Index(control));
    // A child's place and visibility on the board follow from its parent's, so its painted
    // rectangle may change although its own record does not.
    if (HasChildren(control)) {
        for (int c = 0; c < ControlCount; ++c) {
            if (controls_[Index(c)].Parent == control) {
                changed_.set(Index(c));
            }
        }
    }
    return controls_[Index(control)];
}

// The label TeTxt(0) at (8, 24) inside TePic(0) at (40, 312) comes out at (48, 336). A parent's
// own parent is not looked at.
Rect BoardScene::BoundsOnBoard(int control) const {
    const Control& c = At(control);
    Rect r{c.Left, c.Top, c.Width, c.Height};
    if (c.Parent >= 0) {
        r.Left += At(c.Parent).Left;
        r.Top += At(c.Parent).Top;
    }
    return r;
}

bool BoardScene::IsShown(int control) const {
    const Control& c = At(control);
    return c.Visible && (c.Parent < 0 || At(c.Parent).Visible);
}

// Empty for a hidden control, so that hiding one leaves just its old rectangle to repaint.
Rect BoardScene::PaintedBounds(int control) const {
    return IsShown(control) ? BoundsOnBoard(control) : Rect{};
}

// Finds the front top-level control first and only then looks inside it. A child's Z plays no
// part, and a child of a covered image cannot be hit.
int BoardScene::ControlAt(int x, int y) const {
    int hit = -1;
    for (int c = 0; c < ControlCount; ++c) {
        if (At(c).Parent < 0 && IsShown(c) && BoundsOnBoard(c).Contains(x, y) &&
            (hit < 0 || At(c).Z > At(hit).Z)) {
            hit = c;
        }
    }
    if (hit < 0) {
        return -1;
    }
    for (int c = 0; c < ControlCount; ++c) {
        if (At(c).Parent == hit && IsShown(c) && BoundsOnBoard(c).Contains(x, y)) {
            return c;
        }
    }
    return hit;
}

void BoardScene::MoveControl(int control, int left, int top, bool visible) {
    Control& c = Mutable(control);
    c.Left = left;
    c.Top = top;
    c.Visible = visible;
}

void BoardScene::SetVisible(int control, bool visible) {
    if (At(control).Visible != visible) {
        Mutable(control).Visible = visible;
    }
}

void BoardScene::SetLeft(int control, int left) {
    Mutable(control).Left = left;
}

void BoardScene::SetLampColour(int lamp, Rgb colour) {
    if (!(At(lamp).Fill == colour)) {
        Mutable(lamp).Fill = colour;
    }
}

// topZ_ only grows, so raising one control never renumbers the others. Raising the one already in
// front changes nothing and causes no repaint.
void BoardScene::BringToFront(int control) {
    if (At(control).Z != topZ_) {
        Mutable(control).Z = ++topZ_;
    }
}

// Kind, Parent and Shows are not part of Drawn and stay as this scene has them.
void BoardScene::Assign(int control, const Drawn& drawn) {
    const Control& now = At(control);
    if (now.Visible == drawn.Visible && now.Card == drawn.Card && now.Left == drawn.Left &&
        now.Top == drawn.Top && now.Width == drawn.Width && now.Height == drawn.Height &&
        now.Z == drawn.Z && now.Text == drawn.Text && now.Fill == drawn.Fill) {
        return;
    }
    Control& c = Mutable(control);
    c.Visible = drawn.Visible;
    c.Card = drawn.Card;
    c.Left = drawn.Left;
    c.Top = drawn.Top;
    c.Width = drawn.Width;
    c.Height = drawn.Height;
    c.Z = drawn.Z;
    c.Text = drawn.Text;
    c.Fill = drawn.Fill;
    // Keeps a later BringToFront above any Z taken over from the other scene.
    topZ_ = std::max(topZ_, drawn.Z);
}

// Makes the box 96 high instead of the 95 of Layout. LayoutBoard does not set the height back.
// Place and stacking order are left alone.
void BoardScene::ShowCard(int box, std::int16_t card) {
    Control& c = Mutable(box);
    c.Shows = Picture::Card;
    c.Card = card;
    c.Width = CardWidth;
    c.Height = CardHeight;
    c.Visible = true;
}

// Resets places and visibility but not the stacking order, the cards or the count texts. The three
// message pictures are just hidden, as ShowResultPicture places them anew.
void BoardScene::LayoutBoard() {
    SetVisible(MsgWinPic, false);
    SetVisible(MsgLosePic, false);
    SetVisible(MsgDrawPic, false);
    for (const Placement& p : Layout) {
        const int c = p.Control;
        const bool laidOutHere = c < SigColor(0);  // field, piles, hands, counts, signal
        if (laidOutHere) {
            MoveControl(c, p.Left, p.Top, false);
        }
    }
    // Computed only here, so a new SetTwipsPerPixel takes effect at the next LayoutBoard. At 120
    // dpi a pixel is 12 twips: 40 * 12 / 15 = 32.
    countFontPoints_ = static_cast<int>(
        std::floor(CountFontPointsAt96Dpi * twipsPerPixel_ / TwipsPerPixelAt96Dpi));
    Mutable(TeTxt(0)).Width = 57;
    Mutable(TeTxt(0)).Height = 49;
    Mutable(TeTxt(1)).Width = 57;
    Mutable(TeTxt(1)).Height = 49;
    for (int lamp = 0; lamp < 3; ++lamp) {
        const Placement& p = Layout[Index(SigColor(lamp))];
        // Visible in their own records, yet not shown until SigBackPic is, since that image was
        // hidden above.
        MoveControl(SigColor(lamp), p.Left, p.Top, true);
    }
    for (int c :
         {FoulPic(0), FoulPic(1), GoTePic(0), GoTePic(1), GoBaPic(0), GoBaPic(1), TitlePic}) {
        const Placement& p = Layout[Index(c)];
        MoveControl(c, p.Left, p.Top, false);
    }
    PlaceStartButton(true, false);
    startFontPoints_ = static_cast<int>(
        std::floor(StartFontPointsAt96Dpi * twipsPerPixel_ / TwipsPerPixelAt96Dpi));
}

// Only ever hides pile images: more than four cards leave both as they are, one to four hide the
// back image, none hides the front one too. The count goes with the front image, being its child,
// so a "0" is not seen.
void BoardScene::UpdateHandDisplay(int side, int handCount, bool showCount) {
    if (showCount) {
        Control& label = Mutable(TeTxt(side));
        label.Text = std::to_string(handCount);
        label.Visible = true;
    }
    if (handCount > 4) {
        return;
    }
    SetVisible(TePic(side * 2 + 1), false);
    if (handCount == 0) {
        SetVisible(TePic(side * 2), false);
    }
}

// Moves the button while hidden, then shows and raises it if asked. The idle place, 272, lies
// below the title picture, which ends at 136 + 120 = 256.
void BoardScene::PlaceStartButton(bool atResult, bool show) {
    MoveControl(CmdStart, StartLeft, atResult ? StartTopAtResult : StartTopIdle, false);
    if (show) {
        SetVisible(CmdStart, true);
        BringToFront(CmdStart);
        startIsDefault_ = true;
    } else {
        startIsDefault_ = false;
    }
}

void BoardScene::ShowResultPicture(int picture, int side) {
    const Control& foul = At(FoulPic(side));
    const Control& message = At(MsgWinPic);  // all three pictures share its size
    // The message is wider than the mark, so the offset is negative: (48 - 72) / 2 = -12 puts it
    // at 288 - 12 = 276. Floor rounds an odd difference down on either side of zero, where integer
    // division would round toward zero.
    const int left = foul.Left + static_cast<int>(std::floor((foul.Width - message.Width) / 2.0));
    const int top = foul.Top + static_cast<int>(std::floor((foul.Height - message.Height) / 2.0));
    MoveControl(picture, left, top, true);
}

void BoardScene::ShowFieldMark(int side, int slot) {
    int left = At(GoBaPic(side)).Left;
    if (slot >= 0) {
        const int card = BaPic(side * 4 + slot);
        // Slot 3 of the lower row gives 408 + 88 = 496 and slot 0 of the upper 144 - 88 = 56, the
        // mark's places in Layout. Other slots put it over the neighbouring card's column.
        left = side == 0 ? At(card).Left + FieldColumnStep : At(card).Left - FieldColumnStep;
    }
    SetLeft(GoBaPic(side), left);
    SetVisible(GoBaPic(side), true);
}

// An index outside the controls counts as no mark. The records stay untouched, so ChangeCount does
// not move; only repainting is asked for.
void BoardScene::MarkPressed(int control) {
    const int marked = control >= 0 && control < ControlCount ? control : -1;
    if (marked == pressedMark_) {
        return;
    }
    // The control losing the mark needs repainting as much as the one gaining it.
    for (const int c : {pressedMark_, marked}) {
        if (c >= 0) {
            changed_.set(Index(c));
        }
    }
    pressedMark_ = marked;
}

// Hiding SigBackPic takes the lamps with it. Field cards and hand piles stay as they were.
void BoardScene::ShowIdleScreen() {
    for (int i = 0; i < 8; ++i) {
        SetVisible(DaiPic(i), false);
    }
    SetVisible(SigBackPic, false);
    SetVisible(FoulPic(0), false);
    SetVisible(FoulPic(1), false);
    SetVisible(TitlePic, true);
    // Raised before the Start button, which PlaceStartButton then puts in front of it.
    BringToFront(TitlePic);
    PlaceStartButton(false, true);
}

}  // namespace zoruka
