#!/usr/bin/env bash
# Runs the real program on a virtual X server inside a session bus of its own, with the
# accessibility bus that bus starts, and listens there as a screen reader does
# (listen_as_screen_reader.py).
#   run_screen_reader.sh <zoruka executable> <work folder>
# Exits 77 (skipped) when a tool it needs is not installed.
set -euo pipefail
program="$1"
work="$2"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher \
  /usr/libexec/at-spi2-registryd /usr/bin/python3; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the screen reader check is skipped"
    exit 77
  fi
done

# A copy of the program in a folder of its own keeps its settings file there: the lower side
# at the keyboard (J, K, L, ; and Return), no sound.
rm -rf "$work"
mkdir -p "$work/game" "$work/home" "$work/run"
chmod 700 "$work/run"
cp "$program" "$work/game/zoruka"
printf '[Setup]\r\nSound=0\r\nHuman=2,74,75,76,186,2214\r\n' > "$work/game/zoruka.INI"

HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
  "$(dirname "$0")/../support/on_own_display.sh" "-screen 0 1280x1024x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$here/listen_as_screen_reader.py" \
  "$work/game/zoruka" "$work/heard.log"
