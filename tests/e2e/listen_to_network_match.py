#!/usr/bin/python3
"""Listens, as a screen reader does, to a host and a guest playing one network match on the
same accessibility bus, and checks that the guest hears what the host hears.

    listen_to_network_match.py <work folder> <network hook>

run_network_screen_reader.sh makes the work folder (host/ and guest/, each a program with its
settings file and home) and starts the session bus and the virtual X server. What counts as
heard is the name of an object with the notification role as it shows, per program. Once both
have shown the result, each board is read afresh from the bus: the guest's hand items must say
the counts the host's say, sides turned. Exits 77 when pyatspi is missing.
"""

import os
import re
import socket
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

WORK, HOOK = sys.argv[1], sys.argv[2]
MATCH_LIMIT_S = 240
EXCHANGE = os.path.join(WORK, "exchange")

programs = {}  # process id -> "host" or "guest"
told = {"host": [], "guest": []}  # (seconds, news)
focused = {"host": [], "guest": []}  # (seconds, what got the keyboard)
boxes = {"host": [], "guest": []}  # (seconds, True as a dialog or box shows, False as it goes)
outside_status_line = {"host": [], "guest": []}  # news shown elsewhere than in a status line
BOX_ROLES = ()  # filled in main, once pyatspi is there
boards = {}
started = time.monotonic()


def on_event(event):
    try:
        pid = event.host_application.get_process_id()
        role = event.source.getRole()
        name = event.source.name or ""
    except Exception:  # the object went before it could be asked
        return
    machine = programs.get(pid)
    if not machine:
        return
    if role in BOX_ROLES and (event.type.startswith("window:") or
                              event.type.startswith("object:state-changed:showing")):
        shows = event.type in ("window:create", "window:activate") or (
            event.type.startswith("object:state-changed:showing") and event.detail1)
        boxes[machine].append((time.monotonic() - started, shows, event.type, name))
        return
    if not event.detail1:
        return
    if event.type.startswith("object:state-changed:showing") and role == pyatspi.ROLE_NOTIFICATION:
        told[machine].append((time.monotonic() - started, name))
        # Orca speaks a notification in a status line by its words alone.
        try:
            if event.source.parent.getRole() != pyatspi.ROLE_STATUS_BAR:
                outside_status_line[machine].append(name)
        except Exception:
            outside_status_line[machine].append(name)
    elif event.type.startswith("object:state-changed:focused"):
        focused[machine].append((time.monotonic() - started, name))


def pieces(news):
    return news.split("。")


def pile_top(news):
    return any(piece.endswith(("、左", "、右")) for piece in pieces(news))


def own_foul(news):
    return "お手つき" in pieces(news)


def result(news):
    return any(piece.endswith(("の勝ち", "の負け")) or piece == "引分け" for piece in pieces(news))


def hand_counts(machine):
    """The hand items of a program's board as the bus reads them now: side -> count."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or programs.get(app.get_process_id()) != machine:
            continue
        app.set_cache_mask(0)
        app.clear_cache()
        counts = {}

        def walk(node, depth):
            if node is None or depth > 6:
                return
            m = re.match(r"^(下手|上手)の手札 残り (\d+) 枚$", node.name or "")
            if m:
                counts[m.group(1)] = int(m.group(2))
            for child in node:
                walk(child, depth + 1)

        walk(app, 0)
        return counts
    return {}


def log_says(machine, text):
    try:
        with open(os.path.join(EXCHANGE, machine + ".log"), encoding="utf-8") as log:
            return text in log.read()
    except OSError:
        return False


def turned(host, guest):
    return guest.get("下手") == host.get("上手") and guest.get("上手") == host.get("下手")


def watch():
    # In play, the boards are read until both show the same hands (a picture takes a moment to
    # cross), a few times a second.
    if log_says("guest", "match started") and "in play" not in boards and \
            time.monotonic() - started > boards.setdefault("first", time.monotonic() - started) + 3:
        host, guest = hand_counts("host"), hand_counts("guest")
        boards["tries"] = boards.get("tries", 0) + 1
        if (len(host) == 2 and turned(host, guest)) or boards["tries"] >= 20:
            boards["in play"] = (host, guest)
    over = log_says("host", "match over") and log_says("guest", "match over")
    now = time.monotonic() - started
    if over and "host" not in boards:
        boards["host"] = hand_counts("host")
        boards["guest"] = hand_counts("guest")
        # Then the guest is lost: the host's box tells it, and the host waits again.
        guest_process["process"].kill()
        boards["lost at"] = now
    lost = boards.get("lost at")
    waiting_again = lost is not None and any(
        at > lost and "参加を待っています" in news for at, news in told["host"])
    if waiting_again and "waiting at" not in boards:
        boards["waiting at"] = now
    settled = "waiting at" in boards and now > boards["waiting at"] + 2
    if settled or (lost is not None and now > lost + 20) or now > MATCH_LIMIT_S:
        pyatspi.Registry.stop()
        return False
    return True


guest_process = {}


BOX_READING_S = 1.5  # how long the hook leaves a box open, as ZORUKA_HOOK_BOX_MS says


def heard_whole(machine, test, after=0):
    """The first status news after a time, and whether it came a moment (0.3 s) after every
    dialog or box that showed before it had gone: a reader says a box as it shows and the
    board as the keyboard comes back, cutting off what it was saying. A box the bus does not
    see go went when the hook closed it, its reading time after it showed."""
    for at, news in told[machine]:
        if at <= after or not test(news):
            continue
        stood = True
        for shown_at, shows, _, _ in boxes[machine]:
            if not shows or shown_at >= at:
                continue
            gone = [t for t, s, _, _ in boxes[machine] if not s and t > shown_at]
            gone_at = gone[0] if gone else shown_at + BOX_READING_S
            stood = stood and at - gone_at >= 0.3
        if after > 0 and not any(s and after < t < at for t, s, _, _ in boxes[machine]):
            stood = False  # the box of the loss came only after the news
        return news, stood
    return None, False


def main():
    global BOX_ROLES
    BOX_ROLES = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
    for kind in ("object:state-changed:showing", "object:state-changed:focused",
                 "window:create", "window:activate", "window:deactivate", "window:destroy"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    processes = {}
    for machine in ("host", "guest"):
        folder = os.path.join(WORK, machine)
        env = dict(os.environ, HOME=os.path.join(folder, "home"),
                   XDG_CONFIG_HOME=os.path.join(folder, "home", ".config"),
                   XDG_RUNTIME_DIR=os.path.join(folder, "run"), QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", LANG="C.UTF-8",
                   LD_PRELOAD=HOOK, ZORUKA_HOOK_ROLE=machine, ZORUKA_HOOK_DIR=EXCHANGE,
                   ZORUKA_HOOK_BOX_MS=str(int(BOX_READING_S * 1000)),
                   ZORUKA_HOOK_PORT=str(port))
        # Under AddressSanitizer the preloaded hook comes before the sanitizer's runtime.
        env["ASAN_OPTIONS"] = ":".join(
            filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        log = open(os.path.join(EXCHANGE, machine + ".log"), "w", encoding="utf-8")
        processes[machine] = subprocess.Popen([os.path.join(folder, "zoruka")], env=env,
                                              stdout=log, stderr=subprocess.STDOUT)
        programs[processes[machine].pid] = machine
    guest_process["process"] = processes["guest"]
    GLib.timeout_add(200, watch)
    pyatspi.Registry.start()
    open(os.path.join(EXCHANGE, "quit"), "w").close()
    for process in processes.values():
        try:
            process.wait(20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    with open(os.path.join(WORK, "heard.log"), "w", encoding="utf-8") as log:
        for machine in ("host", "guest"):
            lines = [(at, "news ", news) for at, news in told[machine]] + \
                [(at, "focus", name) for at, name in focused[machine]] + \
                [(at, "box  ", "%s %s %s" % (shows, kind, name))
                 for at, shows, kind, name in boxes[machine]]
            for at, how, what in sorted(lines):
                log.write("%-5s %7.2f s  %s %s\n" % (machine, at, how, what))
    print("the whole list of news is in %s" % os.path.join(WORK, "heard.log"))
    failures = 0

    def check(ok, what):
        nonlocal failures
        print("%s: %s" % ("ok  " if ok else "FAIL", what))
        failures += 0 if ok else 1

    for machine in ("host", "guest"):
        news = [n for _, n in told[machine]]
        check(any(pile_top(n) for n in news), "the %s is told a new pile top" % machine)
        check(any(own_foul(n) for n in news), "the %s is told its own foul" % machine)
        check(any(result(n) for n in news), "the %s is told its result" % machine)
        check(not outside_status_line[machine],
              "each news of the %s shows in a status line, spoken by its words alone" % machine)
    for machine, what, test, after in (
            ("host", "the join", lambda n: n.startswith("相手がくわわりました"), 0),
            ("guest", "the wait for the host", lambda n: n.startswith("ホストのスタートを待っています"), 0),
            ("host", "the wait after the loss box", lambda n: "参加を待っています" in n,
             boards.get("lost at", 1e9))):
        news, whole = heard_whole(machine, test, after)
        check(whole, "the %s hears %s a moment after the boxes have gone (%s)" %
              (machine, what, news))
    host, guest = boards.get("in play", ({}, {}))
    print("     hands in play on the host %s, on the guest %s" % (host, guest))
    check(len(host) == 2 and turned(host, guest) and sum(host.values()) > 0,
          "in play the guest's board reads the host's hand counts, turned")
    host, guest = boards.get("host", {}), boards.get("guest", {})
    print("     hands at the end on the host %s, on the guest %s" % (host, guest))
    check(turned(host, guest), "at the end the guest's board reads the host's hands, turned")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
