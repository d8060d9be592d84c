#!/usr/bin/env bash
# Runs a sound test as a developer runs it from a terminal of a desktop that has a sound
# server of its own: a session bus on which that server holds org.PulseAudio1, and DISPLAY
# set. The test's private null-sink server must start and serve the test all the same.
#   beside_a_desktop_session.sh <with_null_sink.sh> <test program> [arguments...]
# Exits 77 (skipped) when the session bus or PulseAudio is not installed.
set -euo pipefail

for tool in dbus-daemon dbus-send pulseaudio; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

work="$(mktemp -d)"
chmod 700 "$work"
bus_pid=""
desktop_pid=""
stop_session() {
  local pid
  for pid in "$desktop_pid" "$bus_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2> /dev/null || true
      wait "$pid" 2> /dev/null || true
    fi
  done
  rm -rf "$work"
}
trap stop_session EXIT

# The desktop's session bus, on a socket of this test's own.
bus="unix:path=$work/session-bus"
dbus-daemon --session --nofork --nopidfile --address="$bus" > "$work/bus.log" 2>&1 &
bus_pid=$!

# The desktop's own sound server, on that bus, with a runtime folder of its own.
mkdir -m 700 "$work/desktop"
env -u DISPLAY DBUS_SESSION_BUS_ADDRESS="$bus" XDG_RUNTIME_DIR="$work/desktop" \
  HOME="$work/desktop" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --log-target=stderr --load="module-null-sink sink_name=desktop" \
  --load=module-native-protocol-unix > "$work/desktop.log" 2>&1 &
desktop_pid=$!

holds_the_name() {
  dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.PulseAudio1 2> /dev/null | grep -q "boolean true"
}
for _ in $(seq 100); do
  holds_the_name && break
  sleep 0.1
done
if ! holds_the_name; then
  echo "The desktop's sound server did not take org.PulseAudio1 on the session bus:"
  cat "$work/bus.log" "$work/desktop.log"
  exit 1
fi

# A display number nobody serves: the session names one, whether or not it answers.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done

with_null_sink="$1"
shift
status=0
DBUS_SESSION_BUS_ADDRESS="$bus" DISPLAY=":$display" "$with_null_sink" "$@" || status=$?
# The desktop's server was there all along, and the test's own did not take its place.
if ! holds_the_name || ! kill -0 "$desktop_pid" 2> /dev/null; then
  echo "The desktop's sound server was disturbed"
  status=1
fi
exit "$status"
