#pragma once
// The drawn state of every control of the board, as the host's scene shows it, and the
// guest's view of it. The guest's view is a mirror: each player sees their own cards at the
// bottom, so rows, hands, counts, foul marks, go-marks and the two centre piles change sides,
// while the slots keep their order from left to right (the slot keys read as they do at
// home). The field go-marks and the result pictures are placed by the scene's own rules for
// their new side. Mirroring twice gives back the picture mirrored.

#include <array>
#include <cstdint>

#include "link/link_fault.h"
#include "scene/board_scene.h"

namespace zoruka {

// The shown match state a picture carries: idle, countdown or playing.
inline constexpr std::uint8_t LastShownState = 2;

// A control as drawn. Hidden controls carry no card; the stacking order travels as a rank
// 0..36 among all controls (front-most highest); Extra is a lamp's colour (LampIndex) for the
// lamps, a hand count 0..54 or NoCountShown for the count labels, and 0 elsewhere.
struct DrawnControl {
    bool Visible = false;
    bool Tall = false;  // a card box after its first card: 96 pixels high instead of 95
    std::uint8_t Card = 0;
    std::int16_t Left = 0;
    std::int16_t Top = 0;
    std::uint8_t Rank = 0;
    std::uint8_t Extra = 0;

    friend bool operator==(const DrawnControl&, const DrawnControl&) = default;
};

inline constexpr std::uint8_t NoCountShown = 255;  // the count label's "00" before a match
inline constexpr std::uint8_t HighestCount = 54;

struct BoardPicture {
    std::uint8_t State = 0;  // MatchState of the host's record
    std::array<DrawnControl, ControlCount> Controls{};

    friend bool operator==(const BoardPicture&, const BoardPicture&) = default;
};

// The colour of a lamp as a small number: off, green, yellow, red.
std::uint8_t LampIndex(Rgb colour);
Rgb LampColour(std::uint8_t index);

BoardPicture TakePicture(const BoardScene& scene, std::uint8_t state);

// LinkFault::None when every control is one the board can draw, in this view and in the
// mirrored one: a known card only where a card box shows one, inside the board (a label or
// lamp inside its parent), distinct ranks, extras in range and no reserved state.
LinkFault CheckPicture(const BoardPicture& picture);

// The other player's view of the picture.
BoardPicture Mirrored(const BoardPicture& picture);

// Draws the picture onto the scene, control by control. The stacking order is the picture's,
// kept in the scene's own stacking values where it did not change, so that only the controls
// that moved count as changed.
void ShowPicture(const BoardPicture& picture, BoardScene& scene);

// What the guest shows of the host's picture: the mirror, without the start button (only the
// host starts a match).
void ShowMirrored(const BoardPicture& picture, BoardScene& scene);

}  // namespace zoruka
