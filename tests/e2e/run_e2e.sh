#!/usr/bin/env bash
# Runs the end-to-end check on a virtual X server: the whole match at device pixel ratio 1,
# and at ratio 2 the title screen, the board in play and the About box, which is all that
# differs with the scale.
#   run_e2e.sh <e2e_harness> <zoruka executable> <screenshot folder>
# Exits 77 (skipped) when there is no virtual X server to run on.
set -euo pipefail
harness="$1"
program="$2"
shots="$3"

if ! command -v xvfb-run > /dev/null || ! command -v Xvfb > /dev/null; then
  echo "Xvfb is not installed: the end-to-end check is skipped"
  exit 77
fi

status=0
for run in "1 whole" "2 opening"; do
  read -r scale part <<< "$run"
  echo "== device pixel ratio $scale, $part"
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
    xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
    "$harness" "$program" "$shots/scale$scale" "$part" || status=1
done
exit "$status"
