#!/usr/bin/env bash
# Tests started side by side each get a screen of their own: several runs of
# on_own_display.sh started at the same moment, each asking for a screen of another width,
# wait until all of them are on a display and then look at their screen. Each must see the
# width it asked for, on a display no other run has.
# Exits 77 (skipped) when there is no virtual X server to run on.
set -euo pipefail
for tool in Xvfb xdpyinfo; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the check is skipped"
    exit 77
  fi
done
launcher="$(dirname "${BASH_SOURCE[0]}")/on_own_display.sh"
runs=3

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

# Each run writes down its display once its server is up, waits (up to 30 s) until every run
# of its round has, so that all the servers of a round are up together, and then writes the
# width its screen has. The runs of a round start at one moment, after the servers of the
# round before have stopped, so that they all reach for the same free display.
failures=0
round_of() {
  local round="$1" run name pid
  for run in $(seq "$runs"); do
    name="$round-$run"
    "$launcher" "-screen 0 $((640 + run))x480x24 -nolisten tcp" bash -c '
      echo "$DISPLAY" > "$1/$2.display"
      for _ in $(seq 300); do
        [ "$(ls "$1/$3"-*.display | wc -l)" -ge "$4" ] && break
        sleep 0.1
      done
      xdpyinfo | awk "/dimensions:/ {split(\$2, size, \"x\"); print size[1]}" > "$1/$2.width"
    ' _ "$work" "$name" "$round" "$runs" > "$work/$name.out" 2>&1 &
    started+=("$!")
  done
  for pid in "${started[@]}"; do
    wait "$pid" || failures=$((failures + 1))
  done
  started=()
}
rounds=8
for round in $(seq "$rounds"); do
  round_of "$round"
done
[ "$failures" -eq 0 ] || echo "FAIL $failures runs did not end well"

for round in $(seq "$rounds"); do
  for run in $(seq "$runs"); do
    name="$round-$run"
    width="$(cat "$work/$name.width" 2> /dev/null || true)"
    display="$(cat "$work/$name.display" 2> /dev/null || true)"
    if [ "$width" = $((640 + run)) ]; then
      echo "ok   run $name on $display sees its own screen"
    else
      echo "FAIL run $name on $display sees a screen ${width:-?} wide, not $((640 + run))"
      cat "$work/$name.out"
      failures=$((failures + 1))
    fi
  done
  shared="$(cat "$work/$round"-*.display | sort | uniq -d)"
  if [ -n "$shared" ]; then
    echo "FAIL displays given to more than one run of round $round: $shared"
    failures=$((failures + 1))
  fi
done
if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "all checks passed"
