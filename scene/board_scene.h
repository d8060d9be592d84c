#pragma once
// Everything the board shows, as plain data: each control's place, size, visibility, picture,
// stacking order, label text and lamp colour. The rules change the scene; the window paints it.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace zoruka {

inline constexpr int BoardWidth = 634;
inline constexpr int BoardHeight = 436;

struct Rgb {
    std::uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb BoardGreen{0, 128, 0};
inline constexpr Rgb LampOff{0, 0, 0};
inline constexpr Rgb LampGreen{0, 255, 0};
inline constexpr Rgb LampYellow{255, 255, 0};
inline constexpr Rgb LampRed{255, 0, 0};

struct Rect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Contains(int x, int y) const {
        return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The pictures a control can show besides the 54 cards.
enum class Picture : std::uint8_t {
    None,
    Card,  // the card image given by Control::Card (0 is the back)
    Title,
    Foul,
    GoDown,   // arrow pointing down at the lower hand pile
    GoUp,     // arrow pointing up at the upper hand pile
    GoLeft,   // arrow pointing left at the lower field
    GoRight,  // arrow pointing right at the upper field
    SignalStripes,
    Win,
    Lose,
    Draw,
};

enum class ControlKind : std::uint8_t { Image, Label, Lamp, Button };

// Control indices. Arrays are indexed from 0 as on the board.
constexpr int BaPic(int i) {
    return i;
}  // 0..7 field cards
constexpr int DaiPic(int i) {
    return 8 + i;
}  // 0..7 centre pile images
constexpr int TePic(int i) {
    return 16 + i;
}  // 0..3 hand pile images
constexpr int TeTxt(int i) {
    return 20 + i;
}  // 0..1 hand counts
inline constexpr int SigBackPic = 22;
constexpr int SigColor(int i) {
    return 23 + i;
}  // 0 right, 1 middle, 2 left lamp
constexpr int FoulPic(int side) {
    return 26 + side;
}
constexpr int GoTePic(int side) {
    return 28 + side;
}
constexpr int GoBaPic(int side) {
    return 30 + side;
}
inline constexpr int TitlePic = 32;
inline constexpr int MsgWinPic = 33;
inline constexpr int MsgLosePic = 34;
inline constexpr int MsgDrawPic = 35;
inline constexpr int CmdStart = 36;
inline constexpr int ControlCount = 37;

// What a press on a control is about: a field card, a side's hand (either of its two pile
// images or its count), or nothing the players press.
struct PressedSpot {
    enum class Kind : std::uint8_t { Nothing, FieldCard, Hand };
    Kind What = Kind::Nothing;
    int Side = 0;
    int Slot = 0;  // of a field card, 0..3 from the left
};

constexpr PressedSpot SpotOfControl(int control) {
    if (control >= BaPic(0) && control <= BaPic(7)) {
        return {PressedSpot::Kind::FieldCard, (control - BaPic(0)) / 4, (control - BaPic(0)) % 4};
    }
    if (control >= TePic(0) && control <= TePic(3)) {
        return {PressedSpot::Kind::Hand, (control - TePic(0)) / 2, 0};
    }
    if (control == TeTxt(0) || control == TeTxt(1)) {
        return {PressedSpot::Kind::Hand, control - TeTxt(0), 0};
    }
    return {};
}

// The twips of a pixel (1440 to an inch) on a screen of 96 dots per inch, where the board's
// two fonts have the point sizes they were drawn for.
inline constexpr double TwipsPerPixelAt96Dpi = 15.0;

inline constexpr int CardWidth = 71;
inline constexpr int CardHeight = 96;

struct Control {
    ControlKind Kind = ControlKind::Image;
    int Parent = -1;  // labels and lamps sit inside an image; their place is relative to it
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = false;
    Picture Shows = Picture::None;
    std::int16_t Card = 0;
    int Z = 0;  // stacking order among top-level controls: higher lies in front
    std::string Text;
    Rgb Fill{};
};

// What a picture of the board carries of one control: all of it that is drawn.
struct Drawn {
    bool Visible = false;
    std::int16_t Card = 0;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Z = 0;
    std::string Text;
    Rgb Fill{};
};

class BoardScene {
  public:
    BoardScene();

    const Control& At(int control) const { return controls_[Index(control)]; }

    // Place on the board, with labels and lamps moved by their parent's place.
    Rect BoundsOnBoard(int control) const;
    // Visible itself and, for a child, inside a visible parent.
    bool IsShown(int control) const;
    // The top-most shown control under a board point, or -1.
    int ControlAt(int x, int y) const;
    // The card a shown card control shows; 0 when it is hidden.
    std::int16_t ShownCard(int control) const {
        return IsShown(control) ? At(control).Card : std::int16_t{0};
    }

    // Drawing operations.
    void LayoutBoard();
    void MoveControl(int control, int left, int top, bool visible);
    void ShowCard(int box, std::int16_t card);
    void UpdateHandDisplay(int side, int handCount, bool showCount);
    void PlaceStartButton(bool atResult, bool show);
    void ShowIdleScreen();
    // Shows a result picture centred on the side's foul mark.
    void ShowResultPicture(int picture, int side);
    // Shows the side's field go-mark one column outside the card in slot: right of it in the
    // lower row, left of it in the upper. Without a slot (-1) the mark keeps its last place.
    void ShowFieldMark(int side, int slot);
    // Marks the card this board's player pressed while the machine that decides its outcome
    // has not answered yet: only that it was pressed, never what will come of it. One mark at
    // a time; -1 takes it away.
    void MarkPressed(int control);
    int PressedMark() const { return pressedMark_; }

    void SetVisible(int control, bool visible);
    void SetLeft(int control, int left);
    void SetLampColour(int lamp, Rgb colour);
    void BringToFront(int control);
    // Draws the control as another scene drew it (a picture from the other machine); it
    // counts as changed only when something of it changes.
    void Assign(int control, const Drawn& drawn);

    bool StartIsDefault() const { return startIsDefault_; }

    // Screen resolution for the two font rules: 1440 / dots per inch (15 at 96 dpi).
    void SetTwipsPerPixel(double twips) { twipsPerPixel_ = twips; }
    int CountFontPoints() const { return countFontPoints_; }
    int StartFontPoints() const { return startFontPoints_; }

    // How many times a control has been changed since the scene was made: equal counts, the
    // same drawing.
    std::uint64_t ChangeCount() const { return changeCount_; }

    // Controls changed since the last call, for repainting only what changed. The rectangle
    // of each is where it was last painted joined with where it is now.
    template <typename Visit>
    void TakeChanges(Visit&& visit) {
        if (changed_.none()) {
            return;
        }
        for (int c = 0; c < ControlCount; ++c) {
            if (changed_.test(static_cast<std::size_t>(c))) {
                visit(c, painted_[Index(c)], PaintedBounds(c));
                painted_[Index(c)] = PaintedBounds(c);
            }
        }
        changed_.reset();
    }

  private:
    static std::size_t Index(int control) { return static_cast<std::size_t>(control); }
    Control& Mutable(int control);
    Rect PaintedBounds(int control) const;

    std::array<Control, ControlCount> controls_{};
    std::array<Rect, ControlCount> painted_{};
    std::bitset<ControlCount> changed_;
    std::uint64_t changeCount_ = 0;
    int topZ_ = 0;
    int pressedMark_ = -1;
    bool startIsDefault_ = false;
    double twipsPerPixel_ = TwipsPerPixelAt96Dpi;
    int countFontPoints_ = 40;
    int startFontPoints_ = 14;
};

}  // namespace zoruka
