#!/usr/bin/env bash
# The share of races each side wins across a distance, with the delay evened out and without:
# build/bench/far_races as the host in one network namespace and as the guest in another,
# across a link of 0, 50 and 100 ms each way (tests/netns/topology.sh: netns_far_link), the
# real network play over real sockets. Each row is a sandbox of its own; it needs root, as the
# namespace tests do.
#   bench/far_races.sh [build dir] [races per row]     (default: build, 100)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tests/netns/topology.sh"

if [ "${1:-}" != --row ]; then
  build="${1:-build}"
  case "$build" in /*) ;; *) build="$root/$build" ;; esac
  races="${2:-100}"
  [ -x "$build/bench/far_races" ] || { echo "build the benchmarks first: $build/bench/far_races"; exit 1; }
  echo "$races races per row, both reacting in 200-320 ms from when their own board shows the position"
  for one_way in 0 50 100; do
    for even in 0 1; do
      "$0" --row "$build" "$races" "$one_way" "$even"
    done
  done
  exit 0
fi

netns_sandbox "$@"
build="$2"
races="$3"
one_way="$4"
even="$5"
work="$(mktemp -d)"
NETNS_WORK="$work"
netns_far_link "$one_way" $((60 + 3 * races)) "$work"
mkdir -p "$work/exchange" "$work/host" "$work/guest"
for side in host guest; do
  mkdir -p "$work/$side/home" "$work/$side/run"
  chmod 700 "$work/$side/run"
done
side_env() {  # side_env <host|guest>: the environment of that side's program
  echo HOME="$work/$1/home" XDG_CONFIG_HOME="$work/$1/home/.config" \
    XDG_RUNTIME_DIR="$work/$1/run" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
}
# shellcheck disable=SC2046
netns_daemon "$NETNS_FAR_HOST_NODE" "$work/host.log" env $(side_env host) \
  timeout $((60 + 3 * races)) "$build/bench/far_races" host 40800 "$even" "$races" "$work/exchange" < /dev/null
host_pid=$NETNS_STARTED
# shellcheck disable=SC2046
netns_daemon "$NETNS_FAR_GUEST_NODE" "$work/guest.log" env $(side_env guest) \
  timeout $((60 + 3 * races)) "$build/bench/far_races" guest "$NETNS_FAR_HOST" 40800 "$races" "$work/exchange" < /dev/null
wait "$host_pid"
status=$?
grep -a '^round trip\|^box:\|did not' "$work/host.log" || { echo "one way $one_way ms, even out $even: no result ($status)"; cat "$work/host.log"; }
