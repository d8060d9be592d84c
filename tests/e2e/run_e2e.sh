#!/usr/bin/env bash
# Runs the end-to-end check on a virtual X server: the whole match at device pixel ratio 1,
# and at ratio 2 the title screen, the board in play and the About box, which is all that
# differs with the scale; then the 200 % board on the screens of common laptops (1024 x 768,
# 1366 x 768) and on one smaller than the 100 % window.
#   run_e2e.sh <e2e_harness> <zoruka executable> <screenshot folder>
# Exits 77 (skipped) when there is no virtual X server to run on.
set -euo pipefail
harness="$1"
program="$2"
shots="$3"

if ! command -v Xvfb > /dev/null; then
  echo "Xvfb is not installed: the end-to-end check is skipped"
  exit 77
fi

status=0
for run in "1 whole 1600x1200" "2 opening 1600x1200" "1 large 1024x768" "1 large 1366x768" \
  "1 large 600x400"; do
  read -r scale part screen <<< "$run"
  echo "== device pixel ratio $scale, $part, screen $screen"
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
    "$(dirname "$0")/../support/on_own_display.sh" "-screen 0 ${screen}x24 -nolisten tcp" \
    "$harness" "$program" "$shots/scale$scale" "$part" || status=1
done
exit "$status"
