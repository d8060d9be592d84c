#!/usr/bin/python3
"""The time from start to the first frame on the X server, and the peak memory by then, of the
game against a bare Qt window (build/bench/first_frame_floor), in rounds that run every case
once in a shuffled order; then the instructions to the first frame of each case under
callgrind. Run through bench/first_frame.sh, which gives it an X server and a sound server.

  first_frame.py BUILD [--rounds N] [--no-callgrind] [--keep DIR] [--before OTHER_BUILD]

With --before, the game of another build tree (the code before a change, say) runs in the same
shuffled rounds as "before" cases, against the same floors.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LOCALES = {"ja": "ja_JP.UTF-8", "en": "en_US.UTF-8"}
ZOOMS = (100, 200)


def game_folder(build, work, zoom, kind="game"):
    """A copy of the program folder of the build tree, with a settings file at the zoom."""
    folder = os.path.join(work, f"{kind}{zoom}")
    os.makedirs(folder)
    app = os.path.join(build, "app")
    for name in os.listdir(app):
        path = os.path.join(app, name)
        if name == "zoruka" or name.endswith((".wav", ".html", ".so")):
            shutil.copy2(path, folder)
    with open(os.path.join(folder, "zoruka.INI"), "w", newline="\r\n") as ini:
        ini.write(f"[View]\nZoom={zoom}\n")
    return os.path.join(folder, "zoruka")


def cases(build, work, before=None):
    """(name, language, argv) of every case; the floors come first."""
    floor = os.path.join(build, "bench", "first_frame_floor")
    found = []
    for language in LOCALES:
        for zoom in ZOOMS:
            found.append((f"floor {zoom}% {language}", language, [floor, str(zoom)]))
    for zoom in ZOOMS:
        program = game_folder(build, work, zoom)
        for language in LOCALES:
            found.append((f"game {zoom}% {language}", language, [program]))
    if before:
        for zoom in ZOOMS:
            program = game_folder(before, work, zoom, "before")
            for language in LOCALES:
                found.append((f"before {zoom}% {language}", language, [program]))
    return found


def environment(work, hook, language, out):
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "QT_QPA_PLATFORM": "xcb",
        "LANGUAGE": "",
        "LC_ALL": LOCALES[language],
        "LD_PRELOAD": hook,
        "ZORUKA_FIRST_FRAME_OUT": out,
    })
    return env


def run_once(work, hook, case):
    name, language, argv = case
    out = os.path.join(work, "frame.txt")
    if os.path.exists(out):
        os.remove(out)
    env = environment(work, hook, language, out)
    started = time.monotonic_ns()
    process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        sys.exit(f"{name}: no first frame within a minute")
    with open(out) as frame:
        shown, peak = (int(field) for field in frame.read().split())
    return (shown - started) / 1e6, peak / 1024


def instructions(work, hook, case):
    name, language, argv = case
    out = os.path.join(work, "frame.txt")
    profile = os.path.join(work, "callgrind." + name.replace(" ", "_").replace("%", ""))
    env = environment(work, hook, language, out)
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile] + argv,
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600,
                   check=False)
    with open(profile) as data:
        for line in data:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1]) / 1e6
    sys.exit(f"{name}: callgrind wrote no totals")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--no-callgrind", action="store_true")
    parser.add_argument("--keep", help="a folder to keep the callgrind profiles in")
    parser.add_argument("--before", help="another build tree whose game runs in the same rounds")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    before = os.path.abspath(args.before) if args.before else None
    hook = os.path.join(build, "bench", "libfirst_frame_hook.so")
    work = args.keep or tempfile.mkdtemp(prefix="zoruka-first-frame.")
    os.makedirs(work, exist_ok=True)
    try:
        every = cases(build, work, before)
        for case in every:  # a round to fill the caches, not counted
            run_once(work, hook, case)
        times = {case[0]: [] for case in every}
        peaks = {case[0]: [] for case in every}
        order = random.Random(22)
        for _ in range(args.rounds):
            shuffled = list(every)
            order.shuffle(shuffled)
            for case in shuffled:
                elapsed, peak = run_once(work, hook, case)
                times[case[0]].append(elapsed)
                peaks[case[0]].append(peak)
        counts = {}
        if not args.no_callgrind:
            counts = {case[0]: instructions(work, hook, case) for case in every}
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    print(f"first frame: medians of {args.rounds} interleaved rounds")
    print(f"{'case':16} {'ms':>7} {'MiB':>7} {'M instr':>8}   against its floor (time, memory, instr)")
    for case in every:
        name = case[0]
        ms = statistics.median(times[name])
        mib = statistics.median(peaks[name])
        line = f"{name:16} {ms:7.1f} {mib:7.1f} {counts.get(name, 0):8.1f}"
        if not name.startswith("floor"):
            _, zoom, language = name.split()
            for floor_zoom in sorted({"100%", zoom}):
                floor = f"floor {floor_zoom} {language}"
                ratio_ms = ms / statistics.median(times[floor])
                ratio_mib = mib / statistics.median(peaks[floor])
                ratio_ir = counts[name] / counts[floor] if counts else float("nan")
                line += f"   {floor_zoom}: {ratio_ms:.2f} {ratio_mib:.2f} {ratio_ir:.2f}"
        print(line)
    # On a busy machine the rounds differ more than the cases: the time of each round against
    # the floor of the same round and zoom.
    print("time against its floor round by round: median [lower quartile, upper quartile]")
    for case in every:
        name = case[0]
        if name.startswith("floor"):
            continue
        _, zoom, language = name.split()
        floor = f"floor {zoom} {language}"
        ratios = sorted(t / f for t, f in zip(times[name], times[floor]))
        quartiles = statistics.quantiles(ratios, n=4) if len(ratios) > 1 else ratios * 3
        print(f"{name:16} {statistics.median(ratios):.2f} [{quartiles[0]:.2f}, {quartiles[2]:.2f}]")


if __name__ == "__main__":
    main()
