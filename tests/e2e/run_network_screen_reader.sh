#!/usr/bin/env bash
# Two real programs play a network match over loopback on one virtual X server and one
# accessibility bus, each from a folder of its own, the network hook playing each as a hasty
# keyboard player, while listen_to_network_match.py listens there as a screen reader does:
# the guest must be told a pile top, its own foul and its result, as the host is, its board
# must read the hand counts the host's shows, turned, and the news of the join, of the wait for
# the host and of the wait after a lost guest must come once the dialogs and boxes have gone.
#   run_network_screen_reader.sh <zoruka executable> <network hook> <work folder>
# Exits 77 (skipped) when a tool it needs is not installed.
set -euo pipefail
program="$1"
hook="$2"
work="$3"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher \
  /usr/libexec/at-spi2-registryd /usr/bin/python3; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the screen reader check is skipped"
    exit 77
  fi
done

rm -rf "$work"
data="$(dirname "$program")"
# A folder per machine: the program, its sounds and help beside it, its own settings file with
# the lower side at the keyboard (J, K, L and ;), quick timings, no sound.
for machine in host guest; do
  dir="$work/$machine"
  mkdir -p "$dir/home/.config" "$dir/run"
  chmod 700 "$dir/run"
  cp "$program" "$dir/zoruka"
  cp "$data"/*.wav "$data"/*.html "$dir/" 2> /dev/null || true
  printf '[Setup]\r\nSound=0\r\nSkill=1\r\nHuman=2,74,75,76,186,2214\r\n[Timer]\r\nTimer0=60,60,50,400,0,2371\r\nTimer1=60,60,50,400,0,2371\r\nTimer2=60,60,50,400,0,2371\r\n' \
    > "$dir/zoruka.INI"
done
mkdir -p "$work/exchange"

"$(dirname "$0")/../support/on_own_display.sh" "-screen 0 1600x1200x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$here/listen_to_network_match.py" "$work" "$hook"
