#!/usr/bin/python3
"""Plays one match of the real program at the keyboard while listening on the accessibility
bus as a screen reader does, and checks that a player who cannot see hears the cards dealt,
the flip, a new pile top, a foul and the result, card first, and no countdown step.

    listen_as_screen_reader.py <zoruka executable> <log file>

Runs inside a session bus of its own and on a virtual X server (run_screen_reader.sh starts
both). What counts as heard is what Orca speaks unasked: the name of an object with the
notification role when it shows, and a new name of the object that has the focus. Exits 77
when pyatspi is missing.
"""

import os
import subprocess
import sys
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    import pyatspi
    from gi.repository import GLib
except (ImportError, ValueError):
    print("pyatspi is not installed: the screen reader check is skipped")
    sys.exit(77)

PROGRAM, LOG = sys.argv[1], sys.argv[2]
# The keys of the lower side's field cards and the isse key, as the settings file gives them.
FIELD_KEYS = ["j", "k", "l", "semicolon"]
ISSE_KEY = "Return"
KEY_INTERVAL_MS = 120
MATCH_LIMIT_S = 240

spoken = []  # (seconds since start, how it reached the reader, text)
focused = {"object": None}
started = time.monotonic()
game = None


def hear(how, text):
    spoken.append((time.monotonic() - started, how, text))


def on_event(event):
    try:
        role = event.source.getRole()
        name = event.source.name or ""
    except Exception:  # the object went before it could be asked
        return
    if event.type.startswith("object:state-changed:showing"):
        if event.detail1 and role == pyatspi.ROLE_NOTIFICATION:
            hear("notification", name)
            # Orca says "notification" before each one but for one in a status line, which it
            # speaks by its text alone: a second a news a fast match has no time for.
            try:
                in_status_line = event.source.parent.getRole() == pyatspi.ROLE_STATUS_BAR
            except Exception:
                in_status_line = False
            if not in_status_line:
                hear("notification outside a status line", name)
    elif event.type.startswith("object:state-changed:focused"):
        if event.detail1:
            focused["object"] = event.source
            hear("focus", "%s (%s)" % (name, event.source.getRoleName()))
    elif event.type.startswith("object:property-change:accessible-name"):
        if focused["object"] is not None and event.source == focused["object"]:
            hear("focused name", str(event.any_data))


def heard(test):
    return any(test(text) for _, how, text in spoken if how in ("notification", "focused name"))


def dealt(text):
    return text.startswith("Your cards: ")


def flip(text):
    pieces = text.split(". ")
    return any(piece.startswith("Flip: ") and piece.endswith(", left") and
               i + 1 < len(pieces) and pieces[i + 1].endswith(", right")
               for i, piece in enumerate(pieces))


def pile_top(text):
    return any(piece.endswith((", left", ", right")) for piece in text.split(". "))


def foul(text):
    return any(piece == "Foul" for piece in text.split(". "))


def countdown_step(text):
    return "Signal" in text


def result(text):
    return any(end in text for end in (" wins", " loses", "Draw"))


def game_window():
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Zoruka$"],
        capture_output=True, text=True, check=False)
    windows = found.stdout.split()
    return windows[0] if windows else None


presses = {"count": 0, "window": None}


def press_keys():
    """The player: starts the match, then presses the field keys in turn as fast as a person
    could, and the isse key now and then for the stalemates; stops once the result is heard."""
    if game.poll() is not None:
        GLib.idle_add(pyatspi.Registry.stop)
        return False
    if heard(result) or time.monotonic() - started > MATCH_LIMIT_S:
        GLib.timeout_add(1500, lambda: pyatspi.Registry.stop() and False)
        return False
    if presses["window"] is None:
        presses["window"] = game_window()
        if presses["window"] is None:
            return True
        subprocess.run(["xdotool", "windowfocus", "--sync", presses["window"]], check=False)
        key = ISSE_KEY  # Enter presses the Start button
    else:
        n = presses["count"]
        key = ISSE_KEY if n % 6 == 5 else FIELD_KEYS[n % len(FIELD_KEYS)]
    presses["count"] += 1
    subprocess.run(["xdotool", "key", "--window", presses["window"], key], check=False)
    return True


def main():
    global game
    for kind in ("object:state-changed:showing", "object:state-changed:focused",
                 "object:property-change:accessible-name"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", LANG="en_US.UTF-8")
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        env.pop(name, None)
    game = subprocess.Popen([PROGRAM], env=env)
    # The program needs a moment to put its window up and register on the bus.
    GLib.timeout_add(2000, lambda: GLib.timeout_add(KEY_INTERVAL_MS, press_keys) and False)
    pyatspi.Registry.start()
    if game.poll() is None:
        game.terminate()
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()

    with open(LOG, "w", encoding="utf-8") as log:
        for at, how, text in spoken:
            log.write("%7.2f s  %-13s %s\n" % (at, how, text))
    print("heard %d times; the whole list is in %s" % (len(spoken), LOG))
    failures = 0
    for what, test in (("the cards dealt", dealt), ("the flip", flip),
                       ("a new pile top", pile_top), ("a foul of the player", foul),
                       ("the result", result)):
        ok = heard(test)
        print("%s: %s is spoken" % ("ok  " if ok else "FAIL", what))
        failures += 0 if ok else 1
    # The countdown has its sound; its steps would cut off the cards dealt.
    ok = not any(countdown_step(text) for _, how, text in spoken if how == "notification")
    print("%s: no countdown step is told" % ("ok  " if ok else "FAIL"))
    failures += 0 if ok else 1
    ok = not any(how == "notification outside a status line" for _, how, _ in spoken)
    print("%s: each news shows in a status line, where it is spoken by its text alone" %
          ("ok  " if ok else "FAIL"))
    failures += 0 if ok else 1
    print("key presses sent: %d" % presses["count"])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
