#!/usr/bin/env bash
# The internet module leaves the game's own classes it derives from to the program that loads
# it: every symbol of the game's it needs must be one the program exports, or loading it fails
# when a player first opens internet play.
#   check_module_needs.sh <program> <module>
set -euo pipefail
program="$1"
module="$2"
needed="$(nm -D --undefined-only "$module" | awk '$2 ~ /6zoruka/ { print $2 }' | sort -u)"
[ -n "$needed" ] || { echo "FAIL: $module needs nothing of the game's: not the module it was"; exit 1; }
given="$(nm -D --defined-only "$program" | awk '{ print $3 }' | sort -u)"
missing="$(comm -23 <(echo "$needed") <(echo "$given"))"
if [ -n "$missing" ]; then
  echo "FAIL: $program does not export what $module needs:"
  echo "$missing" | c++filt
  exit 1
fi
echo "ok  : $program exports the $(echo "$needed" | wc -l) symbols $module needs of the game's"
