#pragma once
// What the board window calls while it is linked to another machine. The host's link runs the
// rules on this machine's table; the guest's only shows the host's board and sends what its
// player means. The window calls the same operations on either, and asks RunsRules() whether
// to run the master clock and the Start command itself.

#include <cstdint>
#include <functional>

#include "engine/match_commands.h"
#include "engine/table.h"

namespace zoruka {

class BoardLink {
  public:
    virtual ~BoardLink() = default;

    // Called whenever the link changed the board this machine shows (a picture shown, a
    // guest's press applied), so that the window shows it too.
    virtual void SetBoardWatcher(std::function<void()> boardChanged) = 0;

    // True on the host. On the guest the window starts no master clock, hides Start, and
    // leaves the level and Options alone while ShownState() is not idle.
    virtual bool RunsRules() const = 0;

    // The host's window has just started a match (StartGame): the guest gets the rules.
    virtual void MatchStarting() = 0;
    // A beat of the master clock, which runs only on the host: the link's own beats ride on
    // it, so that a match wakes the program once a tick.
    virtual void MasterClockBeat() = 0;
    // After any engine entry of the window (a tick, a command, Options, a level change): the
    // host sends a picture when the board changed, and the rules when they changed. What the
    // link sends goes out through its driver, which the window never needs to know.
    virtual void BoardChanged() = 0;

    // Who presses at this machine's board and by what rules (CommandForClick, CommandForKey):
    // on the host the window's table, whose upper seat is the guest's; on the guest its own
    // board, whose lower seat is its person's and whose upper seat is the host's.
    virtual Presser PresserHere() const = 0;
    // What a click or a key of the person at this machine came to. The host enters it into its
    // own table (held for the measured round trip when it evens out the delay); the guest sends
    // it to the host.
    virtual void Press(const BoardCommand& command) = 0;

    // The Stop command: the host halts the match as Stop does and tells the guest; the guest
    // asks the host to halt.
    virtual void StopAsked() = 0;

    // The state of the match the board shows, for the menus: on the guest the host's.
    virtual MatchState ShownState() const = 0;
};

}  // namespace zoruka
