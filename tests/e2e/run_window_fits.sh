#!/usr/bin/env bash
# A board too large for the screen opens in a window that fits it, frame and all, as a window
# manager draws the frame: the real program on a virtual X server with openbox, its window
# measured from outside (xwininfo -frame) once the frame stands still, and a screenshot kept.
#   run_window_fits.sh <zoruka executable> <work folder>
# Exits 77 (skipped) when a tool it needs is not installed.
set -euo pipefail
program="$1"
work="$2"

for tool in Xvfb openbox xwininfo xdotool xwd convert; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the window fit check is skipped"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"

status=0
for run in "1 800x600" "1 1024x768" "2 1920x1080"; do
  read -r scale screen <<< "$run"
  folder="$work/scale$scale-$screen"
  mkdir -p "$folder/game" "$folder/home/.config" "$folder/run"
  chmod 700 "$folder/run"
  cp "$program" "$folder/game/zoruka"
  # The largest zoom: the window must be made smaller to fit any of these screens.
  printf '[Setup]\r\nSound=0\r\n[View]\r\nZoom=400\r\n' > "$folder/game/zoruka.INI"
  echo "== screen $screen, device pixel ratio $scale"
  # On each screen: openbox, then the program; the whole frame must lie on the screen.
  HOME="$folder/home" XDG_CONFIG_HOME="$folder/home/.config" XDG_RUNTIME_DIR="$folder/run" \
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" SCREEN="$screen" FOLDER="$folder" \
    "$(dirname "$0")/../support/on_own_display.sh" "-screen 0 ${screen}x24 -nolisten tcp" bash -c '
      set -u
      openbox --sm-disable > "$FOLDER/openbox.log" 2>&1 &
      wm=$!
      game=""
      stop() {
        [ -n "$game" ] && kill "$game" 2> /dev/null
        kill "$wm" 2> /dev/null
        wait 2> /dev/null
      }
      trap stop EXIT
      # openbox owns the screen once it has set its check window on the root window; on two
      # busy cores it has been seen not to within 10 s, and it is given a minute.
      managed=""
      for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && managed=1 && break
        sleep 0.1
      done
      if [ -z "$managed" ]; then
        echo "FAIL: openbox did not take the screen"
        cat "$FOLDER/openbox.log"
        exit 1
      fi
      "$FOLDER/game/zoruka" > "$FOLDER/game.log" 2>&1 &
      game=$!
      window=""
      for _ in $(seq 150); do
        window="$(xdotool search --onlyvisible --pid "$game" 2> /dev/null | head -n 1)"
        [ -n "$window" ] && break
        sleep 0.1
      done
      if [ -z "$window" ]; then
        echo "FAIL: the window did not show"
        exit 1
      fi
      # The frame comes from the window manager a moment after the window shows, and the
      # program may fit the window to it: measure once two readings a while apart agree. The
      # frame is the window and the extents the window manager draws around it.
      measure() {
        local extents
        extents="$(xprop -id "$window" _NET_FRAME_EXTENTS 2> /dev/null | grep -o "[0-9, ]*$")"
        [ -n "$extents" ] || return 0
        xwininfo -id "$window" | awk -F: -v extents="$extents" "
          /Absolute upper-left X/ {x=\$2} /Absolute upper-left Y/ {y=\$2}
          /Width/ {w=\$2} /Height/ {h=\$2}
          END {split(extents, e, \",\");
               print x - e[1], y - e[3], w + e[1] + e[2], h + e[3] + e[4]}"
      }
      last=""
      for _ in $(seq 50); do
        now="$(measure)"
        [ -n "$now" ] && [ "$now" = "$last" ] && break
        last="$now"
        sleep 0.3
      done
      xwd -root -silent | convert xwd:- "$FOLDER/screen.png"
      if [ -z "$now" ]; then
        echo "FAIL: the window manager gave the window no frame"
        exit 1
      fi
      read -r left top width height <<< "$now"
      screen_width="${SCREEN%x*}"
      screen_height="${SCREEN#*x}"
      echo "     frame at $left,$top, $width x $height on $SCREEN"
      if [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le "$screen_width" ] &&
        [ $((top + height)) -le "$screen_height" ]; then
        echo "ok  : the whole frame is on the screen"
      else
        echo "FAIL: the frame runs off the screen by $((top + height - screen_height)) px at the bottom"
        exit 1
      fi' || status=1
done
exit "$status"
