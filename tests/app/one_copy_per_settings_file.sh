#!/usr/bin/env bash
# Real programs on a virtual X server, each copy of the game in a folder of its own with its
# settings file beside it:
#   - a second copy started on the same settings file says the game is already open, brings
#     the first window in front of the others and ends when its box is closed;
#   - a copy on another settings file runs as usual;
#   - of two copies started together on one file exactly one plays;
#   - a copy killed leaves nothing in the way of the next one on its file.
#   one_copy_per_settings_file.sh <zoruka executable> <screenshot folder>
# Exits 77 (skipped) when there is no virtual X server or no X tools to run on.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in Xvfb xdotool xwininfo xwd; do
    if ! command -v "$tool" > /dev/null; then
      echo "$tool is not installed: the check is skipped"
      exit 77
    fi
  done
  exec "$(dirname "$0")/../support/on_own_display.sh" "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program="$2"
shots="$3"
mkdir -p "$shots"

work="$(mktemp -d)"
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do
    kill "$pid" 2> /dev/null || true
  done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

failures=0
check() {
  if "${@:2}"; then
    echo "ok   $1"
  else
    echo "FAIL $1"
    failures=$((failures + 1))
  fi
}

# A copy of the game in a folder of its own: its settings file is <folder>/zoruka.INI.
for copy in a b c; do
  mkdir -p "$work/$copy"
  cp "$program" "$work/$copy/zoruka"
done

# Starts the copy in the folder; its process number goes to the variable named last, what it
# says to <name>.err.
start() {
  local folder="$1" name="$2"
  "$work/$folder/zoruka" 2> "$work/$name.err" &
  printf -v "$3" '%s' "$!"
  started+=("$!")
}

# The visible top-level window of a process, waiting up to 20 s for it.
window_of() {
  local pid="$1" id="" tries=0
  while [ -z "$id" ] && [ "$tries" -lt 100 ]; do
    id="$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | tail -n 1 || true)"
    [ -n "$id" ] || sleep 0.2
    tries=$((tries + 1))
  done
  printf '%s' "$id"
}

# Whether the first window stands in front of the second: xwininfo lists the root's children
# from the front to the back.
in_front() {
  local front="$1" back="$2" order
  order="$(xwininfo -root -children | awk '/^ +0x/ {print $1}')"
  local front_at back_at
  front_at="$(grep -n -x "$(printf '0x%x' "$front")" <<< "$order" | cut -d: -f1)"
  back_at="$(grep -n -x "$(printf '0x%x' "$back")" <<< "$order" | cut -d: -f1)"
  [ -n "$front_at" ] && [ -n "$back_at" ] && [ "$front_at" -lt "$back_at" ]
}

says_already_open() {
  grep -q "already open" "$work/$1.err"
}

# Waits up to 10 s for a process to end; gives its exit status, 124 when it runs on.
ended_with() {
  local pid="$1" tries=0
  while kill -0 "$pid" 2> /dev/null && [ "$tries" -lt 50 ]; do
    sleep 0.2
    tries=$((tries + 1))
  done
  if kill -0 "$pid" 2> /dev/null; then
    echo 124
    return
  fi
  local status=0
  wait "$pid" || status=$?
  echo "$status"
}

# Closes a copy's box as a player does, with Enter on its OK button; the box may map before it
# takes keys, so the key is sent again until the copy has ended, for up to 10 s.
close_box() {
  local box="$1" pid="$2" tries=0
  while kill -0 "$pid" 2> /dev/null && [ "$tries" -lt 20 ]; do
    xdotool windowfocus "$box" key --clearmodifiers Return 2> /dev/null || true
    sleep 0.5
    tries=$((tries + 1))
  done
}

running() {
  kill -0 "$1" 2> /dev/null
}

start a first first_pid
first_window="$(window_of "$first_pid")"
check "the first copy opens its window" test -n "$first_window"
start b other other_pid
other_window="$(window_of "$other_pid")"
check "a copy on another settings file opens its window too" test -n "$other_window"
check "the later window stands in front" in_front "$other_window" "$first_window"
check "the copy on another file says nothing of another copy" bash -c "! grep -q 'already open' '$work/other.err'"

start a second second_pid
box="$(window_of "$second_pid")"
check "a second copy on the first one's file shows a box" test -n "$box"
check "it says the game is already open on that file" \
  grep -q -x "zoruka: the game is already open on $work/a/zoruka.INI" "$work/second.err"
check "the first window came in front of the other copy's" in_front "$first_window" "$other_window"
if [ -n "$box" ]; then
  xwd -silent -id "$box" -out "$shots/already-open-box.xwd"
  check "the box's title is the game's name" test "$(xdotool getwindowname "$box")" = "ゾルカ"
  close_box "$box" "$second_pid"
fi
check "closing the box ends the second copy, as a success" test "$(ended_with "$second_pid")" = 0
check "the first copy plays on" running "$first_pid"
check "the copy on another file plays on" running "$other_pid"

# Two copies started at once on one file: exactly one of them plays.
start c together1 together1_pid
start c together2 together2_pid
sleep 3
refused=0
for name in together1 together2; do
  if says_already_open "$name"; then
    refused=$((refused + 1))
    if [ "$name" = together1 ]; then loser="$together1_pid"; winner="$together2_pid"; else loser="$together2_pid"; winner="$together1_pid"; fi
  fi
done
check "of two copies started together exactly one is refused" test "$refused" = 1
if [ "$refused" = 1 ]; then
  close_box "$(window_of "$loser")" "$loser"
  check "the refused one ends" test "$(ended_with "$loser")" = 0
  check "the other one plays" running "$winner"
fi

# A copy killed leaves its lock and socket behind: the next copy on its file still plays.
kill -KILL "$first_pid"
wait "$first_pid" 2> /dev/null || true
start a after_kill after_kill_pid
after_window="$(window_of "$after_kill_pid")"
check "after the first copy was killed, a new copy on its file plays" test -n "$after_window"
check "and says nothing of another copy" bash -c "! grep -q 'already open' '$work/after_kill.err'"
check "and runs on" running "$after_kill_pid"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "all checks passed"
