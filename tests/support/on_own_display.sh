#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, which is stopped, by its process number,
# when the command ends; gives the command's exit status.
#   on_own_display.sh "<Xvfb arguments>" <command> [arguments...]
# The server picks its display number itself (-displayfd): it takes the first number whose
# sockets it can bind, so tests started side by side never share a screen. Choosing a free
# number by looking for lock files first, as xvfb-run -a does, lets two servers start on one
# number at the same moment, and one test's programs then open on the other's screen.
set -uo pipefail
server_arguments="$1"
shift

work="$(mktemp -d)"
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2> /dev/null || true
    wait "$server" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 143' TERM INT

# shellcheck disable=SC2086 # the server's arguments are words, as xvfb-run -s takes them
Xvfb -displayfd 3 $server_arguments 3> "$work/display" > "$work/server.log" 2>&1 &
server=$!
# A loaded machine may take a while to start the server: up to 30 s.
for _ in $(seq 300); do
  grep -q '[0-9]' "$work/display" 2> /dev/null && break
  kill -0 "$server" 2> /dev/null || break
  sleep 0.1
done
if ! grep -q '[0-9]' "$work/display" 2> /dev/null; then
  echo "on_own_display.sh: the virtual X server did not start" >&2
  cat "$work/server.log" >&2
  exit 1
fi

DISPLAY=":$(head -n 1 "$work/display")" "$@"
status=$?
exit "$status"
