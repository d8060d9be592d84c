#!/usr/bin/env bash
# Runs a test program against a PulseAudio server of its own, in a runtime folder of its own,
# whose one output is a null sink. The server is cut off from the desktop session the script
# is run in: on a session bus where the desktop's own sound server holds its names it could
# not start, and a display whose root window names that server's cookie would turn the test's
# clients away. Exits 77 (skipped) when PulseAudio is not installed.
#   with_null_sink.sh <program> [arguments...]
# The program finds this script in NULL_SINK_SERVER: `"$NULL_SINK_SERVER" --serve` runs the
# same server again in the same runtime folder, in the foreground, for a test that stopped it.
set -euo pipefail

if ! command -v pulseaudio > /dev/null || ! command -v pactl > /dev/null; then
  echo "PulseAudio is not installed: skipped"
  exit 77
fi

# The server and the checks on it see a session bus that cannot exist (the runtime folder is
# this script's alone) and no display.
leave_the_session() {
  unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-session-bus"
}
cut_off() {
  (leave_the_session && exec "$@")
}

# The server takes the place of the shell that runs this, so that stopping one stops the
# other. The socket lies in a folder only this user may enter, so any client there may play.
serve() {
  leave_the_session
  exec pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    "$@" --load="module-null-sink sink_name=null" \
    --load="module-native-protocol-unix auth-anonymous=1"
}

if [ "${1:-}" = "--serve" ]; then
  shift
  serve "$@"
fi

RUNTIME="$(mktemp -d)"
chmod 700 "$RUNTIME"
export XDG_RUNTIME_DIR="$RUNTIME" HOME="$RUNTIME"
export PULSE_SERVER="unix:$RUNTIME/pulse/native"
NULL_SINK_SERVER="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
export NULL_SINK_SERVER
# Which sink and source a client takes is this server's choice, not the desktop's.
unset PULSE_SINK PULSE_SOURCE PULSE_CLIENTCONFIG

serve > "$RUNTIME/pulseaudio.log" 2>&1 &
SERVER=$!
stop_server() {
  kill "$SERVER" 2> /dev/null || true
  wait "$SERVER" 2> /dev/null || true
  rm -rf "$RUNTIME"
}
trap stop_server EXIT

for _ in $(seq 100); do
  cut_off pactl info > /dev/null 2>&1 && break
  if ! kill -0 "$SERVER" 2> /dev/null; then
    cat "$RUNTIME/pulseaudio.log"
    exit 1
  fi
  sleep 0.1
done
if ! cut_off pactl info > /dev/null 2>&1; then
  echo "The sound server did not start:"
  cat "$RUNTIME/pulseaudio.log"
  exit 1
fi

"$@"
