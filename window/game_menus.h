#pragma once
// The board window's menu bar: the Game menu and the Help menu, and the refresh of the Game
// menu's items each time it opens.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "engine/game_settings.h"
#include "engine/match.h"

namespace zoruka {

struct GameMenus {
    QMenu* Game = nullptr;
    QAction* Start = nullptr;
    QAction* Stop = nullptr;
    std::array<QAction*, LevelCount> Skill{};
    QAction* Setup = nullptr;
    QAction* Score = nullptr;
    QAction* Exit = nullptr;
    QMenu* Help = nullptr;
    QAction* Howto = nullptr;
    QAction* About = nullptr;
};

// Every item starts enabled; each action is named after its menu item (MenuStart ...).
GameMenus BuildGameMenus(QMenuBar& bar);

// Stop only while a match runs; the levels and Options only while none does; the check
// mark on the current level. Shortcuts act on the items as this last left them.
void RefreshGameMenu(const GameMenus& menus, MatchState state, std::int32_t skill);

}  // namespace zoruka
