#!/usr/bin/env bash
# Runs the end-to-end check on a virtual X server, at device pixel ratios 1 and 2.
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
for scale in 1 2; do
  echo "== device pixel ratio $scale"
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
    xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
    "$harness" "$program" "$shots/scale$scale" || status=1
done
exit "$status"
