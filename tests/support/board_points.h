#pragma once
// Where a test or a benchmark clicks a board control, as a player would: on a point of the
// board (at 100 %) where no other control lies over it.

#include <QPoint>

#include "scene/board_scene.h"

namespace zoruka::testing {

// A point of the control's lower right quarter where it is the top-most control; (-1, -1)
// when others cover all of that quarter.
inline QPoint PointOn(const BoardScene& scene, int control) {
    const Rect r = scene.BoundsOnBoard(control);
    for (int y = r.Top + r.Height / 2; y < r.Top + r.Height; ++y) {
        for (int x = r.Left + r.Width / 2; x < r.Left + r.Width; ++x) {
            if (scene.ControlAt(x, y) == control) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

}  // namespace zoruka::testing
