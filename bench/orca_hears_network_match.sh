#!/usr/bin/env bash
# What a blind host and a blind guest hear of one network match: two real programs over
# loopback, each on a virtual X server and a session bus of its own with Orca at its default
# rate, its debug log, and speech through speech-dispatcher and espeak-ng into a null sink. The
# network hook plays the lower side of each as a hasty keyboard player; it reads the network
# status in Japanese, so the programs speak Japanese here. Each machine's said.log
# then lists what its Orca said, whole or cut off by the next (bench/orca_hears_matches.py).
#   bench/orca_hears_network_match.sh <zoruka executable> <network hook> <work folder>
set -euo pipefail
program="$1"
hook="$2"
work="$3"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in xvfb-run dbus-run-session orca pulseaudio pactl espeak-ng /usr/bin/python3; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work/exchange"
data="$(dirname "$program")"
port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
sessions=()
for machine in host guest; do
  run="$work/$machine"
  mkdir -p "$run/game" "$run/home/.config" "$run/run" "$run/orca"
  chmod 700 "$run/run"
  cp "$program" "$run/game/zoruka"
  cp "$data"/*.wav "$data"/*.html "$run/game/" 2> /dev/null || true
  # The lower side at the keyboard (J, K, L and ;), the timings of the network check, no sound.
  printf '[Setup]\r\nSound=0\r\nSkill=1\r\nHuman=2,74,75,76,186,2214\r\n[Timer]\r\nTimer0=60,60,50,400,0,2371\r\nTimer1=60,60,50,400,0,2371\r\nTimer2=60,60,50,400,0,2371\r\n' \
    > "$run/game/zoruka.INI"
  cat > "$run/orca/user-settings.conf" << 'JSON'
{"general": {"enableKeyEcho": false, "enableEchoByWord": false, "enableEchoBySentence": false,
 "enableEchoByCharacter": false, "speechServerFactory": "orca.speechdispatcherfactory",
 "enableTutorialMessages": false, "firstStart": false},
 "keybindings": {}, "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}}
JSON
  HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" XDG_RUNTIME_DIR="$run/run" \
    PULSE_SERVER="unix:$run/run/pulse/native" QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 LANG=C.UTF-8 LANGUAGE= LC_ALL= \
    ZORUKA_HOOK_ROLE="$machine" ZORUKA_HOOK_DIR="$work/exchange" ZORUKA_HOOK_BOX_MS=1500 \
    ZORUKA_HOOK_PORT="$port" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    dbus-run-session -- /usr/bin/python3 "$here/orca_hears_matches.py" network "$run" \
    env LD_PRELOAD="$hook" "$run/game/zoruka" > "$work/exchange/$machine.log" \
    2> "$run/session.log" &
  sessions+=($!)
done

# Both play one match; then the hook makes both programs quit.
for _ in $(seq 400); do
  if grep -q "match over" "$work/exchange/host.log" && grep -q "match over" "$work/exchange/guest.log"; then
    break
  fi
  sleep 1
done
sleep 8  # the result needs its time to be said
touch "$work/exchange/quit"
wait "${sessions[@]}" || true
for machine in host guest; do
  echo "== $machine"
  cat "$work/$machine/said.log"
done
