#!/usr/bin/env bash
# What a blind player hears of whole matches against the computer, one at each level: the real
# program, Orca at its default rate with its debug log, speech through speech-dispatcher and
# espeak-ng into a null sink, each in a session of its own on a virtual X server. A bot plays
# the lower side at the keyboard as a hasty player; bench/orca_hears_matches.py then tells, of
# the items a player needs (the own cards dealt, each new pile top, the own fouls, the flip and
# the result), the share Orca said whole.
#   bench/orca_hears_matches.sh <zoruka executable> <work folder> [levels, default "0 1 2"]
# The program's folder must hold its help and sounds, as a build folder does.
set -euo pipefail
program="$1"
work="$2"
levels="${3:-0 1 2}"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in xvfb-run dbus-run-session orca pulseaudio pactl espeak-ng xdotool /usr/bin/python3; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work"
for level in $levels; do
  run="$work/level$level"
  # Orca now and then stops answering on a loaded machine (and, when not run as root, one that
  # finds another Orca of the same user ends at once). A level whose match did not finish is
  # played again, up to three times.
  for attempt in 1 2 3; do
    rm -rf "$run"
    mkdir -p "$run/game" "$run/home/.config" "$run/run" "$run/orca"
    chmod 700 "$run/run"
    cp "$(dirname "$program")"/* "$run/game/" 2> /dev/null || true
    cp "$program" "$run/game/zoruka"
    printf '[Setup]\r\nSound=0\r\nSkill=%s\r\nHuman=2,74,75,76,186,2214\r\n' "$level" \
      > "$run/game/zoruka.INI"
    # Orca's defaults, but for the echo of each key, which a player of a fast game turns off.
    cat > "$run/orca/user-settings.conf" << 'JSON'
{"general": {"enableKeyEcho": false, "enableEchoByWord": false, "enableEchoBySentence": false,
 "enableEchoByCharacter": false, "speechServerFactory": "orca.speechdispatcherfactory",
 "enableTutorialMessages": false, "firstStart": false},
 "keybindings": {}, "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}}
JSON
    echo "== level $level, attempt $attempt"
    if HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" XDG_RUNTIME_DIR="$run/run" \
      PULSE_SERVER="unix:$run/run/pulse/native" \
      xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
      dbus-run-session -- /usr/bin/python3 "$here/orca_hears_matches.py" play "$run" \
      2> "$run/session.log"; then
      break
    fi
    echo "level $level: the match did not finish (kept in $run.void$attempt)"
    rm -rf "$run.void$attempt"
    mv "$run" "$run.void$attempt"
  done
done
/usr/bin/python3 "$here/orca_hears_matches.py" score "$work"
