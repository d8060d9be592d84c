#!/usr/bin/python3
"""Plays one match against the computer with Orca listening, and scores what Orca said whole.

    orca_hears_matches.py play <run folder>    (inside a session bus and a virtual X server)
    orca_hears_matches.py score <work folder>  (the runs of every level in it)
    orca_hears_matches.py network <run folder> <command...>  (one machine of a network match)

network runs one program of a network match (the game with the network hook, which plays it)
while Orca listens, and writes what Orca said, whole or cut, to the run's said.log.
play starts a PulseAudio server with a null sink, Orca with its debug log and the game; it
listens on the accessibility bus for what the board shows (the items a player needs: the own
cards dealt in a countdown, each new pile top, the own fouls, the result) and plays the lower
side at the keyboard until the result. score reads Orca's log: each utterance starts at its
time there and is said whole when the next one (which interrupts it) starts no earlier than
espeak-ng takes to say it at Orca's default rate (speech-dispatcher's rate 0, 170 words a
minute), up to its last sound. A needed item counts as heard when an utterance said whole tells
it (its rank and, for a pile top, the pile, in one piece of the news) before the item is out
of date: a pile top before the pile changes again, the deal and a foul within 8 s, the result
within 15 s.
"""

import array
import datetime
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import wave

FIELD_KEYS = ["j", "k", "l", "semicolon"]
ISSE_KEY = "Return"
KEY_INTERVAL_MS = 400
MATCH_LIMIT_S = 300
WORDS_PER_MINUTE = 170  # speech-dispatcher's espeak-ng at rate 0, Orca's default


RANK_OF = {"Ace": 1, "Jack": 11, "Queen": 12, "King": 13, "Joker": 99}


def rank(card):
    first = card.split()[0] if card else ""
    return RANK_OF.get(first) or (int(first) if first.isdigit() else 0)


def fits(card, top):
    # One rank up or down, the Joker on anything and anything on it, and the Ace and the King
    # next to each other, as the settings the bench plays with have it.
    return card == 99 or top == 99 or abs(card - top) in (1, 12)


def now():
    return datetime.datetime.now().timestamp()


def play(run):
    import gi

    gi.require_version("Atspi", "2.0")
    import pyatspi
    from gi.repository import GLib

    env = dict(os.environ)
    pulse, orca = start_orca(run, env)

    shown = []  # (time, kind, text, description)
    state = {"window": None, "presses": 0, "result": None, "game": None}

    def record(event):
        try:
            if event.host_application.name not in ("zoruka", "Zoruka", "ゾルカ"):
                return
            source = event.source
            name = source.name or ""
            description = source.description or ""
            role = source.getRole()
        except Exception:
            return
        notification = role == pyatspi.ROLE_NOTIFICATION
        if event.type.startswith("object:state-changed:showing"):
            if event.detail1:
                shown.append((now(), "show", name, description, notification))
        elif event.type.startswith("object:property-change:accessible-name"):
            name = str(event.any_data)
            shown.append((now(), "name", name, description, False))
        if any(end in name for end in (" wins", " loses", "Draw")) and state["result"] is None:
            state["result"] = now()

    for kind in ("object:state-changed:showing", "object:property-change:accessible-name"):
        pyatspi.Registry.registerEventListener(record, kind)

    game_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                    QT_ACCESSIBILITY="1", LANG="en_US.UTF-8")
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        game_env.pop(name, None)
    state["game"] = subprocess.Popen([os.path.join(run, "game", "zoruka")], env=game_env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started = time.monotonic()

    presses = open(os.path.join(run, "presses.log"), "w", encoding="utf-8")
    def board_items():
        """What the board shows now, by description or name: the items a player can read, asked
        afresh each time, not from the bus's cache."""
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name not in ("zoruka", "Zoruka"):
                continue
            app.set_cache_mask(0)
            app.clear_cache()
            found = {}

            def walk(node, depth):
                if node is None or depth > 6:
                    return
                try:
                    if depth > 0 and not node.getState().contains(pyatspi.STATE_SHOWING):
                        return
                    name, description = node.name or "", node.description or ""
                    if description:
                        found[description] = name
                    elif name:
                        found[name] = name
                    for child in node:
                        walk(child, depth + 1)
                except Exception:
                    pass

            walk(app, 0)
            return found
        return {}

    def press():
        """The player: starts the match, then plays the lower side from what the board tells, a
        fitting card every few tenths of a second, and the isse key once the board asks."""
        if state["game"].poll() is not None:
            pyatspi.Registry.stop()
            return False
        if state["result"] is not None or time.monotonic() - started > MATCH_LIMIT_S:
            # What is said of the result needs its time to be said.
            GLib.timeout_add(8000, lambda: pyatspi.Registry.stop() and False)
            return False
        # Orca that has said nothing for a long while has stopped: the run is void.
        log = os.path.join(run, "orca-debug.log")
        if os.path.exists(log) and time.time() - os.path.getmtime(log) > 20:
            state["result"] = None
            pyatspi.Registry.stop()
            return False
        if state["window"] is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zoruka$"],
                                   capture_output=True, text=True, check=False).stdout.split()
            if not found:
                return True
            state["window"] = found[0]
            subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=False)
            key = ISSE_KEY  # Enter presses Start
        else:
            items = board_items()
            key = None
            if "Lower side: call the flip" in items:
                key = ISSE_KEY
            elif "Lower side: pick a field card to flip" in items:
                key = next((FIELD_KEYS[slot] for slot in range(4)
                            if items.get("Lower side, field card %d" % (slot + 1))), ISSE_KEY)
            tops = [rank(items.get(pile, "")) for pile in ("Left pile", "Right pile")]
            for slot in range(4):
                card = rank(items.get("Lower side, field card %d" % (slot + 1), ""))
                if key is None and card and any(fits(card, top) for top in tops if top):
                    key = FIELD_KEYS[slot]
            if key is None:
                return True
        state["presses"] += 1
        presses.write("%.3f %s %s\n" % (now(), key, json.dumps(board_items(), ensure_ascii=False)))
        presses.flush()
        subprocess.run(["xdotool", "key", "--window", state["window"], key], check=False)
        return True

    GLib.timeout_add(3000, lambda: GLib.timeout_add(KEY_INTERVAL_MS, press) and False)
    pyatspi.Registry.start()
    state["game"].terminate()
    try:
        state["game"].wait(10)
    except subprocess.TimeoutExpired:
        state["game"].kill()
    stop_orca(pulse, orca)
    with open(os.path.join(run, "shown.json"), "w", encoding="utf-8") as out:
        json.dump({"shown": shown, "result": state["result"], "presses": state["presses"]}, out)
    return 0 if state["result"] is not None else 1


def utterances(log_path, day):
    said = []
    pattern = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'(\{'established'.*)?$")
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            m = pattern.match(line)
            if m:
                at = day + int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))
                said.append([at, m.group(4)])
    return said


def speaking_time(text, cache):
    if text not in cache:
        path = "/tmp/orca_hears_%d.wav" % os.getpid()
        subprocess.run(["espeak-ng", "-v", "en", "-s", str(WORDS_PER_MINUTE), "-w", path, text],
                       check=True)
        with wave.open(path) as w:
            # Up to the last sound: espeak-ng ends its file with a pause.
            samples = array.array("h", w.readframes(w.getnframes()))
            last = max((i for i, v in enumerate(samples) if abs(v) > 300), default=0)
            cache[text] = last / w.getframerate()
        os.remove(path)
    return cache[text]


RANKS = {"Ace": "Ace", "Jack": "Jack", "Queen": "Queen", "King": "King", "Joker": "Joker"}


def rank_word(card):
    first = card.split()[0] if card else ""
    return first


def pieces(text):
    return [p for p in re.split(r"[.;]\s*", text) if p]


def words(text):
    return set(w.lower() for w in re.findall(r"[A-Za-z0-9]+", text))


def plain_name(name):
    """A name as the bus reported it: a name change carries the object, "[image | 9 of clubs]"."""
    m = re.match(r"^\[[^|\]]*\| (.*)\]$", name)
    return m.group(1) if m else name


def needed_items(shown):
    """(time, kind, what, out of date at): the items a player needs, from what the board showed."""
    shown = [(at, how, plain_name(name), description, note)
             for at, how, name, description, note in shown]
    items = []
    pile_changes = {"Left pile": [], "Right pile": []}
    for at, how, name, description, _ in shown:
        if description in pile_changes and name:
            pile_changes[description].append((at, name))
    for pile, changes in pile_changes.items():
        for i, (at, card) in enumerate(changes):
            if i > 0 and changes[i - 1][1] == card:
                continue
            # Said within 8 s, and also before the pile changed again.
            until = changes[i + 1][0] if i + 1 < len(changes) else at + 15
            items.append((at, "pile top", (card, pile.split()[0]), at + 8))
            items.append((at, "pile top in time", (card, pile.split()[0]), until + 0.1))
    # A deal shows the field cards as the signal shows for the countdown.
    starts = [at for at, how, name, _, _ in shown if how == "show" and name.startswith("Signal")]
    for at, how, name, description, _ in shown:
        if description.startswith("Lower side, field card") and name and how == "show" and \
                any(abs(at - start) < 0.5 for start in starts):
            items.append((at, "dealt", (name,), at + 8))
        if name == "Lower side: foul":
            items.append((at, "foul", (), at + 8))
        if any(end in name for end in (" wins", " loses", "Draw")) and \
                not any(kind == "result" for _, kind, _, _ in items):
            items.append((at, "result", (name,), at + 15))
    return sorted(items)


def tells(piece, kind, what):
    w = words(piece)
    if kind.startswith("pile top"):
        card, pile = what
        return rank_word(card).lower() in w and pile.lower() in w
    if kind == "dealt":
        return rank_word(what[0]).lower() in w
    if kind == "foul":
        return "foul" in w and "over" not in w
    return bool(w & {"win", "wins", "lose", "loses", "draw", "won", "lost"})


def said_whole(path, first, cache):
    """What Orca said in a run, by its log, and whether each was said whole; both go to the
    run's said.log as well."""
    day = datetime.datetime(first.year, first.month, first.day).timestamp()
    said = utterances(os.path.join(path, "orca-debug.log"), day)
    whole = []
    for i, (at, text) in enumerate(said):
        length = speaking_time(text, cache) if text.strip() else 0
        ends = said[i + 1][0] if i + 1 < len(said) else at + 1e9
        whole.append(ends - at >= length - 0.05)
    with open(os.path.join(path, "said.log"), "w", encoding="utf-8") as out:
        for (at, text), ok in zip(said, whole):
            out.write("%s %s %s\n" % (datetime.datetime.fromtimestamp(at).strftime("%H:%M:%S.%f")[:-3],
                                      "whole" if ok else "CUT  ", text))
    return said, whole


def start_orca(run, env):
    """A PulseAudio server with a null sink and Orca with its debug log, in this session."""
    pulse = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
         "--load=module-null-sink sink_name=null", "--load=module-native-protocol-unix"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    for _ in range(100):
        if subprocess.run(["pactl", "info"], capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    # Orca ends at once where it finds another Orca of the same user, such as the other
    # machine's of a network match or one of another session on this computer: as root it runs
    # in a process namespace of its own, where it sees none.
    alone = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child=SIGTERM"] \
        if os.geteuid() == 0 and shutil.which("unshare") else []
    orca = subprocess.Popen(alone + ["orca", "-u", os.path.join(run, "orca"), "--debug-file",
                                     os.path.join(run, "orca-debug.log")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    time.sleep(4)
    return pulse, orca


def stop_orca(pulse, orca):
    orca.terminate()
    try:
        orca.wait(10)
    except subprocess.TimeoutExpired:
        orca.kill()
    # The speech server Orca started for this session, known by its socket in this run.
    speechd = subprocess.run(["pgrep", "-f", os.path.join(os.environ["XDG_RUNTIME_DIR"],
                                                          "speech-dispatcher")],
                             capture_output=True, text=True, check=False).stdout.split()
    for pid in speechd:
        try:
            os.kill(int(pid), signal.SIGTERM)
        except (ValueError, ProcessLookupError):
            pass
    pulse.terminate()
    pulse.wait(10)


def network_session(run, command):
    """One machine of a network match: Orca listens while the command (the game with the
    network hook) runs, up to its end or MATCH_LIMIT_S and a minute."""
    env = dict(os.environ)
    pulse, orca = start_orca(run, env)
    game = subprocess.Popen(command, env=env)
    try:
        game.wait(MATCH_LIMIT_S + 60)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
    stop_orca(pulse, orca)
    said_whole(run, datetime.datetime.now(), {})
    return 0


def score(work):
    cache = {}
    totals = {}
    report = []
    for run in sorted(os.listdir(work)):
        if ".void" in run:  # a match that did not finish, kept to be looked at
            continue
        path = os.path.join(work, run)
        if not os.path.exists(os.path.join(path, "shown.json")):
            continue
        shown = json.load(open(os.path.join(path, "shown.json"), encoding="utf-8"))["shown"]
        first = datetime.datetime.fromtimestamp(shown[0][0]) if shown else datetime.datetime.now()
        said, whole = said_whole(path, first, cache)
        items = needed_items(shown)
        heard_by_kind = {}
        for at, kind, what, until in items:
            # The listener hears the board a little later than Orca does.
            heard = any(ok and at - 0.5 <= t <= until and
                        any(tells(p, kind, what) for p in pieces(text))
                        for (t, text), ok in zip(said, whole))
            got = heard_by_kind.setdefault(kind, [0, 0])
            got[0] += 1 if heard else 0
            got[1] += 1
            tot = totals.setdefault(kind, [0, 0])
            tot[0] += 1 if heard else 0
            tot[1] += 1
        cut = sum(1 for ok in whole if not ok)
        report.append("%s: %d utterances, %d cut; %s" % (
            run, len(said), cut,
            ", ".join("%s %d/%d" % (k, v[0], v[1]) for k, v in sorted(heard_by_kind.items()))))
    # The needed items: "pile top in time" is the stricter count of the same tops.
    heard = sum(v[0] for k, v in totals.items() if k != "pile top in time")
    needed = sum(v[1] for k, v in totals.items() if k != "pile top in time")
    for line in report:
        print(line)
    print("all levels: %s" % ", ".join("%s %d/%d" % (k, v[0], v[1])
                                       for k, v in sorted(totals.items())))
    if needed:
        print("needed items said whole: %d of %d (%.0f %%)" % (heard, needed, 100.0 * heard / needed))
        strict = totals.get("pile top in time", [0, 0])
        tops = totals.get("pile top", [0, 0])
        print("counting a pile top only when said before the pile changed again: %.0f %%" % (
            100.0 * (heard - tops[0] + strict[0]) / needed))
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "play":
        sys.exit(play(sys.argv[2]))
    if sys.argv[1] == "network":
        sys.exit(network_session(sys.argv[2], sys.argv[3:]))
    sys.exit(score(sys.argv[2]))
