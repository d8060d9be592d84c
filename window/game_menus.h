#pragma once
// The board window's menu bar: the Game, View and Help menus, and the refresh of the Game and
// View menus' items each time they open.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "engine/game_settings.h"
#include "engine/table.h"

namespace zoruka {

struct GameMenus {
    QMenu* Game = nullptr;
    QAction* Start = nullptr;
    QAction* Stop = nullptr;
    std::array<QAction*, LevelCount> Skill{};
    QAction* Setup = nullptr;
    QAction* Score = nullptr;
    QAction* Exit = nullptr;
    QMenu* View = nullptr;
    std::array<QAction*, ZoomSteps.size()> zoom{};  // one per step of ZoomSteps
    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    QAction* KeyCaps = nullptr;
    QMenu* Help = nullptr;
    QAction* Howto = nullptr;
    QAction* About = nullptr;
};

// Every item starts enabled; each action is named after its menu item (MenuStart ...).
GameMenus BuildGameMenus(QMenuBar& bar);

// Stop only while a match runs; the levels and Options only while none does; the check
// mark on the current level. Shortcuts act on the items as this last left them.
void RefreshGameMenu(const GameMenus& menus, MatchState state, std::int32_t skill);

// The mark on the board's current size; no zooming in beyond the largest nor out beyond the
// smallest. The key caps item is marked when they are on, and offered only while a side
// plays with the keyboard.
void RefreshViewMenu(const GameMenus& menus, const GameSettings& settings);

// The zoom one step larger (+1) or smaller (-1) than the given one, held to ZoomSteps.
std::int32_t NextZoom(std::int32_t zoom, int steps);

}  // namespace zoruka
