#pragma once
// The board window's menu bar: the Game, View and Help menus, and the states of their items.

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
    QAction* Host = nullptr;
    QAction* Join = nullptr;
    QAction* HostInternet = nullptr;
    QAction* JoinInvitation = nullptr;
    QAction* Leave = nullptr;
    QAction* Setup = nullptr;
    QAction* Score = nullptr;
    QAction* Exit = nullptr;
    QMenu* View = nullptr;
    std::array<QAction*, ZoomSteps.size()> Zoom{};  // one per step of ZoomSteps
    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    QAction* FullScreen = nullptr;
    QAction* KeyCaps = nullptr;
    QMenu* Help = nullptr;
    QAction* Howto = nullptr;
    QAction* About = nullptr;
};

// Every item starts enabled; each action is named after its menu item (MenuStart ...).
GameMenus BuildGameMenus(QMenuBar& bar);

// Stop only while a match runs; the levels and Options only while none does; the check
// mark on the current level. The window calls it after every change of the match, the level
// or the link, so that each shortcut finds its item as the match stands.
void RefreshGameMenu(const GameMenus& menus, MatchState state, std::int32_t skill);

// Where this machine stands in network play, for the Game menu.
struct NetworkMenuState {
    bool Offered = false;  // the program can host and join
    bool Linked = false;   // hosting, or joined to a host
    bool Guest = false;    // joined to a host, whose board this one shows
    int HostLevel = 0;     // on a guest, the level the host plays at
};

// Hosting and joining only while idle and not linked, leaving only while linked. On a guest
// Start is hidden and the levels are disabled with the host's level marked. Call after
// RefreshGameMenu, with the state the board shows.
void RefreshNetworkItems(const GameMenus& menus, MatchState shown, const NetworkMenuState& network);

// How the window shows the board now, as the View menu needs it.
struct BoardShown {
    std::int32_t Zoom = PlainZoom;                  // the percentage it is shown at
    std::array<bool, ZoomSteps.size()> StepFits{};  // each step's window fits the screen
    bool FullScreen = false;
};

// The mark on the size the board is shown at, when it is a step and the window does not fill
// the screen; only the steps whose window fits the screen's free area are offered, and
// zooming in or out only while there is such a step beyond the shown size. The full screen
// item is marked while the window fills the screen. The key caps item is marked when they are
// on, and offered only while a side plays with the keyboard.
void RefreshViewMenu(const GameMenus& menus, const GameSettings& settings, const BoardShown& shown);

// The first step of ZoomSteps beyond the zoom that fits: larger for +1, smaller for -1; the
// zoom itself when there is none.
std::int32_t NextZoom(const BoardShown& shown, int direction);

}  // namespace zoruka
