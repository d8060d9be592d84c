#!/usr/bin/env bash
# Time and peak memory of loading the settings file, and of loading it and saving Setup, for a
# file of the game's sections alone and for files of 50 MB and 100 MB that hold many sections
# of other programs.
#   bench/settings_file_memory.sh [build dir]     (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$root/${1:-build}/bench/settings_file_driver"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

for bytes in 0 50000000 100000000; do
  file="$folder/ZORUKA$bytes.INI"
  "$program" make "$file" "$bytes"
  for mode in load save; do
    for run in 1 2 3; do
      /usr/bin/time -f "$bytes bytes, $mode: peak resident %M KiB, %U s user, %e s wall" \
        "$program" "$mode" "$file" 2>&1
    done
  done
done
