#!/usr/bin/env bash
# Runs a test program against a PulseAudio server of its own, in a runtime folder of its own,
# whose one output is a null sink. Exits 77 (skipped) when PulseAudio is not installed.
set -euo pipefail

if ! command -v pulseaudio > /dev/null || ! command -v pactl > /dev/null; then
  echo "PulseAudio is not installed: skipped"
  exit 77
fi

RUNTIME="$(mktemp -d)"
chmod 700 "$RUNTIME"
export XDG_RUNTIME_DIR="$RUNTIME" HOME="$RUNTIME"
export PULSE_SERVER="unix:$RUNTIME/pulse/native"

pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
  --load="module-null-sink sink_name=null" --load=module-native-protocol-unix \
  > "$RUNTIME/pulseaudio.log" 2>&1 &
SERVER=$!
stop_server() {
  kill "$SERVER" 2> /dev/null || true
  wait "$SERVER" 2> /dev/null || true
  rm -rf "$RUNTIME"
}
trap stop_server EXIT

for _ in $(seq 100); do
  pactl info > /dev/null 2>&1 && break
  if ! kill -0 "$SERVER" 2> /dev/null; then
    cat "$RUNTIME/pulseaudio.log"
    exit 1
  fi
  sleep 0.1
done
if ! pactl info > /dev/null 2>&1; then
  echo "The sound server did not start:"
  cat "$RUNTIME/pulseaudio.log"
  exit 1
fi

"$@"
