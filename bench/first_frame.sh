#!/usr/bin/env bash
# The game's first frame against a bare window's, under a virtual X server of its own and with
# a sound server of its own whose one output is a null sink (bench/first_frame.py tells what
# is measured).
#   bench/first_frame.sh [build dir] [first_frame.py options]     (default: build)
# Needs Xvfb, PulseAudio, python3 and valgrind (the last for the instruction counts).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/${1:-build}"
shift || true

displays="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$displays" 2> /dev/null &
server=$!
trap 'kill "$server" 2> /dev/null || true; wait "$server" 2> /dev/null || true; rm -f "$displays"' EXIT
for _ in $(seq 100); do
  [ -s "$displays" ] && break
  sleep 0.1
done
[ -s "$displays" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$displays")"

"$root/tests/media/with_null_sink.sh" /usr/bin/python3 "$root/bench/first_frame.py" "$build" "$@"
