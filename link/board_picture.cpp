#include "link/board_picture.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "engine/cards.h"
#include "engine/game_settings.h"

namespace zoruka {
namespace {

constexpr std::array<Rgb, 4> LampColours = {LampOff, LampGreen, LampYellow, LampRed};

bool IsCardBox(int control) {
    return control >= BaPic(0) && control <= TePic(3);
}
bool IsCountLabel(int control) {
    return control == TeTxt(0) || control == TeTxt(1);
}
bool IsLamp(int control) {
    return control >= SigColor(0) && control <= SigColor(2);
}

// The board as laid out, for the sizes and parents of its controls.
const BoardScene& Layout() {
    static const BoardScene layout;
    return layout;
}

std::size_t Index(int control) {
    return static_cast<std::size_t>(control);
}

std::uint8_t CountExtra(const std::string& text) {
    if (text == "00" || text.empty() || text.size() > 2) {
        return NoCountShown;
    }
    int count = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return NoCountShown;
        }
        count = count * 10 + (digit - '0');
    }
    return count <= HighestCount ? static_cast<std::uint8_t>(count) : NoCountShown;
}

std::string CountText(std::uint8_t extra) {
    return extra == NoCountShown ? std::string("00") : std::to_string(extra);
}

// The control that shows on the other side what this one shows, and the index of a swapped
// side's row, hand or mark.
int MirrorOf(int control) {
    if (control >= BaPic(0) && control <= BaPic(7)) {
        return BaPic((control - BaPic(0) + 4) % 8);
    }
    if (control >= DaiPic(0) && control <= DaiPic(7)) {
        return DaiPic((control - DaiPic(0) + 4) % 8);
    }
    if (control >= TePic(0) && control <= TePic(3)) {
        return TePic((control - TePic(0) + 2) % 4);
    }
    // The counts and the marks come in pairs, the lower side's first.
    constexpr std::array<std::pair<int, int>, 4> sidePairs = {{{TeTxt(0), TeTxt(1)},
                                                               {FoulPic(0), FoulPic(1)},
                                                               {GoTePic(0), GoTePic(1)},
                                                               {GoBaPic(0), GoBaPic(1)}}};
    const auto* const pair = std::find_if(
        sidePairs.begin(), sidePairs.end(),
        [control](const auto& p) { return p.first == control || p.second == control; });
    if (pair != sidePairs.end()) {
        return control == pair->first ? pair->second : pair->first;
    }
    return control;
}

// The result picture's side, read from its place: centred on one of the foul marks.
int ResultSide(const DrawnControl& result) {
    const Control& upperFoul = Layout().At(FoulPic(1));
    return result.Top < upperFoul.Top + upperFoul.Height ? 1 : 0;
}

void PlaceResult(BoardPicture& mirrored, int picture, int side) {
    BoardScene placer;
    placer.ShowResultPicture(picture, side);
    mirrored.Controls[Index(picture)].Left = static_cast<std::int16_t>(placer.At(picture).Left);
    mirrored.Controls[Index(picture)].Top = static_cast<std::int16_t>(placer.At(picture).Top);
}

// A field go-mark points at its row's outermost card: right of the last one in the lower row,
// left of the first one in the upper. A hidden mark keeps the place matching the one it had.
void PlaceFieldMark(BoardPicture& mirrored, int side) {
    DrawnControl& mark = mirrored.Controls[Index(GoBaPic(side))];
    constexpr int rowShift = 2 * 88;  // from a lower-row mark to the upper one of its slot
    if (!mark.Visible) {
        mark.Left =
            static_cast<std::int16_t>(side == 0 ? mark.Left + rowShift : mark.Left - rowShift);
        return;
    }
    int outermost = -1;
    for (int k = 0; k < SlotCount && outermost < 0; ++k) {
        const int slot = side == 0 ? SlotCount - 1 - k : k;
        if (mirrored.Controls[Index(BaPic(side * 4 + slot))].Visible) {
            outermost = slot;
        }
    }
    BoardScene placer;
    placer.ShowFieldMark(side, outermost);
    mark.Left = static_cast<std::int16_t>(placer.At(GoBaPic(side)).Left);
}

// Every control inside the board, and a label or a lamp inside its parent.
bool InsideBoard(const BoardPicture& picture) {
    for (int c = 0; c < ControlCount; ++c) {
        const DrawnControl& drawn = picture.Controls[Index(c)];
        const Control& laidOut = Layout().At(c);
        const int height = IsCardBox(c) && drawn.Tall ? CardHeight : laidOut.Height;
        int areaWidth = BoardWidth;
        int areaHeight = BoardHeight;
        if (laidOut.Parent >= 0) {
            areaWidth = Layout().At(laidOut.Parent).Width;
            areaHeight = Layout().At(laidOut.Parent).Height;
        }
        if (drawn.Left < 0 || drawn.Top < 0 || drawn.Left + laidOut.Width > areaWidth ||
            drawn.Top + height > areaHeight) {
            return false;
        }
    }
    return true;
}

// The picture's stacking order in stacking values of the scene's own: walking up from the
// lowest rank, each control keeps its value while it still lies above the one below it. A
// card brought to the front then changes that card alone, not the rank of every control that
// lay above it, and the guest repaints only what moved.
std::array<int, ControlCount> StackingOn(const BoardScene& scene, const BoardPicture& picture) {
    std::array<int, ControlCount> byRank{};
    std::iota(byRank.begin(), byRank.end(), 0);
    std::stable_sort(byRank.begin(), byRank.end(), [&picture](int a, int b) {
        return picture.Controls[Index(a)].Rank < picture.Controls[Index(b)].Rank;
    });
    std::array<int, ControlCount> z{};
    std::optional<int> below;
    for (const int control : byRank) {
        const int kept = scene.At(control).Z;
        z[Index(control)] = below && kept <= *below ? *below + 1 : kept;
        below = z[Index(control)];
    }
    return z;
}

}  // namespace

std::uint8_t LampIndex(Rgb colour) {
    const auto* const found = std::find(LampColours.begin(), LampColours.end(), colour);
    // The scene's lamps show only these colours; any other reads as off.
    return found == LampColours.end() ? 0 : static_cast<std::uint8_t>(found - LampColours.begin());
}

Rgb LampColour(std::uint8_t index) {
    return index < LampColours.size() ? LampColours[index] : LampOff;
}

BoardPicture TakePicture(const BoardScene& scene, std::uint8_t state) {
    BoardPicture picture;
    picture.State = state;
    std::array<int, ControlCount> order{};
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&scene](int a, int b) {
        return scene.At(a).Z != scene.At(b).Z ? scene.At(a).Z < scene.At(b).Z : a < b;
    });
    for (int rank = 0; rank < ControlCount; ++rank) {
        picture.Controls[Index(order[Index(rank)])].Rank = static_cast<std::uint8_t>(rank);
    }
    for (int c = 0; c < ControlCount; ++c) {
        const Control& control = scene.At(c);
        DrawnControl& drawn = picture.Controls[Index(c)];
        drawn.Visible = control.Visible;
        drawn.Tall = IsCardBox(c) && control.Height == CardHeight;
        drawn.Card =
            IsCardBox(c) && control.Visible && control.Card >= 0 && control.Card < CardImageCount
                ? static_cast<std::uint8_t>(control.Card)
                : 0;
        drawn.Left = static_cast<std::int16_t>(control.Left);
        drawn.Top = static_cast<std::int16_t>(control.Top);
        if (IsCountLabel(c)) {
            drawn.Extra = CountExtra(control.Text);
        } else if (IsLamp(c)) {
            drawn.Extra = LampIndex(control.Fill);
        }
    }
    return picture;
}

LinkFault CheckPicture(const BoardPicture& picture) {
    if (picture.State > LastShownState) {
        return LinkFault::OutOfRange;
    }
    std::array<bool, ControlCount> rankTaken{};
    for (int c = 0; c < ControlCount; ++c) {
        const DrawnControl& drawn = picture.Controls[Index(c)];
        if (drawn.Rank >= ControlCount) {
            return LinkFault::OutOfRange;
        }
        if (rankTaken[drawn.Rank]) {
            return LinkFault::DuplicateRank;
        }
        rankTaken[drawn.Rank] = true;
        if (drawn.Tall && !IsCardBox(c)) {
            return LinkFault::ReservedBits;
        }
        const bool cardAllowed = IsCardBox(c) && drawn.Visible;
        if (drawn.Card >= CardImageCount || (drawn.Card != 0 && !cardAllowed)) {
            return LinkFault::OutOfRange;
        }
        if (IsCountLabel(c)) {
            if (drawn.Extra > HighestCount && drawn.Extra != NoCountShown) {
                return LinkFault::OutOfRange;
            }
        } else if (IsLamp(c) ? drawn.Extra >= LampColours.size() : drawn.Extra != 0) {
            return LinkFault::OutOfRange;
        }
    }
    // Both players' views must fit: the mirror moves the go-marks and the result pictures.
    if (!InsideBoard(picture) || !InsideBoard(Mirrored(picture))) {
        return LinkFault::OutsideBoard;
    }
    return LinkFault::None;
}

BoardPicture Mirrored(const BoardPicture& picture) {
    BoardPicture mirrored = picture;
    for (int c = 0; c < ControlCount; ++c) {
        const int from = MirrorOf(c);
        if (from == c) {
            continue;
        }
        // The content moves to the other side's control, which keeps its own place.
        const DrawnControl& source = picture.Controls[Index(from)];
        DrawnControl& target = mirrored.Controls[Index(c)];
        const std::int16_t left = target.Left;
        const std::int16_t top = target.Top;
        target = source;
        target.Left = left;
        target.Top = top;
    }
    // The field go-marks take their place from the row they now point at; a hidden one keeps
    // the place its own side's mark had.
    for (int side = 0; side < 2; ++side) {
        mirrored.Controls[Index(GoBaPic(side))].Left =
            picture.Controls[Index(GoBaPic(1 - side))].Left;
        PlaceFieldMark(mirrored, side);
    }
    for (const int result : {MsgWinPic, MsgLosePic}) {
        const DrawnControl& shown = picture.Controls[Index(result)];
        const Control& upperFoul = Layout().At(FoulPic(1));
        const Control& lowerFoul = Layout().At(FoulPic(0));
        // Only a picture on one of the two marks changes sides; any other place is kept.
        const bool onAMark = shown.Top == upperFoul.Top + 8 || shown.Top == lowerFoul.Top + 8;
        if (onAMark) {
            PlaceResult(mirrored, result, 1 - ResultSide(shown));
        }
    }
    return mirrored;
}

void ShowPicture(const BoardPicture& picture, BoardScene& scene) {
    const std::array<int, ControlCount> stacking = StackingOn(scene, picture);
    for (int c = 0; c < ControlCount; ++c) {
        const DrawnControl& drawn = picture.Controls[Index(c)];
        const Control& laidOut = Layout().At(c);
        Drawn state;
        state.Visible = drawn.Visible;
        state.Card = static_cast<std::int16_t>(drawn.Card);
        state.Left = drawn.Left;
        state.Top = drawn.Top;
        state.Width = laidOut.Width;
        state.Height = IsCardBox(c) && drawn.Tall ? CardHeight : laidOut.Height;
        state.Z = stacking[Index(c)];
        state.Text = IsCountLabel(c) ? CountText(drawn.Extra) : laidOut.Text;
        state.Fill = IsLamp(c) ? LampColour(drawn.Extra) : laidOut.Fill;
        scene.Assign(c, state);
    }
}

void ShowMirrored(const BoardPicture& picture, BoardScene& scene) {
    BoardPicture mirrored = Mirrored(picture);
    mirrored.Controls[Index(CmdStart)].Visible = false;
    ShowPicture(mirrored, scene);
}

}  // namespace zoruka
