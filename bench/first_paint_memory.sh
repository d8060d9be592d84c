#!/usr/bin/env bash
# Peak memory and time to the first paint of the board window against a bare Qt window, and
# the CPU the board uses while it waits on its title screen.
#   bench/first_paint_memory.sh [build dir]     (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$root/${1:-build}/bench/window_first_paint"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

for kind in bare bare-menu board; do
  for run in 1 2 3; do
    /usr/bin/time -f "$kind: peak resident %M KiB, %e s wall" "$program" "$kind" 2>&1
  done
done
"$program" board 10
