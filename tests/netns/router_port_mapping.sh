#!/usr/bin/env bash
# The host's router opens the match's port, in the simulated internet of topology.sh: a probe
# that maps its port as the game does, run in host A's home (a router with UPnP IGD and
# NAT-PMP), in host C's (a router behind the provider's carrier-grade NAT) and in guest B's (a
# router that answers neither). It requires:
#   1. the mapping made on router A with A's public address, and a guest from home B let in;
#   2. the mapping renewed while hosting: still open after more than its lease;
#   3. the mapping gone after Leave, after the program ends, and at the end of its lease when
#      the program dies without a word;
#   4. behind carrier-grade NAT, no mapping, no TCP address in the invitation, and the host told
#      that its router's address is not public; with no router answering, the host told so.
#   router_port_mapping.sh <internet_probe>
# Exits 77 (skipped) where network namespaces cannot be made.
set -uo pipefail
probe="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/topology.sh"
if ! command -v miniupnpd > /dev/null; then
  echo "miniupnpd is not installed: the namespace test is skipped"
  exit 77
fi
netns_sandbox "$@"

work="$(mktemp -d)"
NETNS_WORK="$work"
netns_build "$work"
netns_wait_for "$work/$NETNS_HOME_A_ROUTER-miniupnpd.log" "HTTP listening" 10 &&
  netns_wait_for "$work/$NETNS_HOME_C_ROUTER-miniupnpd.log" "HTTP listening" 10 ||
  { echo "FAIL: miniupnpd did not start"; cat "$work"/*-miniupnpd.log; exit 1; }

failures=0
check() {  # check <status> <what>
  if [ "$1" -eq 0 ]; then echo "ok  : $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}

lease=6
# start_probe <node> <name>: the probe in a node, its commands through a pipe kept open here;
# sets probe_pid and probe_in (the pipe's descriptor).
start_probe() {
  local fifo="$work/$2.in"
  rm -f "$fifo"
  mkfifo "$fifo"
  exec {probe_in}<> "$fifo"
  netns_daemon "$1" "$work/$2.log" "$probe" host "$lease" < "$fifo"
  probe_pid=$NETNS_STARTED
  netns_wait_for "$work/$2.log" "^ready" 10
}
say_to_probe() { echo "$1" >&"$probe_in"; }

# reach_from_guest <address> <port>: 0 when guest B is greeted there; one connection, at most
# three seconds.
reach_from_guest() {
  ip netns exec "$NETNS_HOME_B_GUEST" timeout 3 bash -c \
    "exec 3<> /dev/tcp/$1/$2 && head -n 1 <&3" 2> /dev/null | grep -q welcome
}

port=40123
echo "== 1. host A's router maps the port and a guest comes in"
start_probe "$NETNS_HOME_A_HOST" a1
say_to_probe "map $port"
netns_wait_for "$work/a1.log" "^mapped $NETNS_ROUTER_A_WAN $port upnp" 15
check $? "the probe reports the mapping on router A's public address"
netns_forwards_within "$NETNS_HOME_A_ROUTER" "$port" 2
check $? "router A forwards the port"
reach_from_guest "$NETNS_ROUTER_A_WAN" "$port"
check $? "guest B, behind a symmetric NAT, reaches the host through it"

echo "== 2. renewed while hosting"
sleep $((lease + lease / 2 + 1))
netns_forwards_within "$NETNS_HOME_A_ROUTER" "$port" 2 && reach_from_guest "$NETNS_ROUTER_A_WAN" "$port"
check $? "after more than its lease the port is still open"
! grep -q '^lost' "$work/a1.log"
check $? "no renewal was refused"

echo "== 3. removed on leave, at the end of the program and at the end of the lease"
say_to_probe leave
netns_wait_for "$work/a1.log" "^removed" 10
! netns_forwards "$NETNS_HOME_A_ROUTER" "$port"
check $? "after Leave router A no longer forwards the port"
! reach_from_guest "$NETNS_ROUTER_A_WAN" "$port"
check $? "after Leave the guest is no longer let in"
say_to_probe "map $port"
for i in $(seq 1 150); do
  [ "$(grep -c "^mapped .* $port upnp" "$work/a1.log")" -ge 2 ] && break
  sleep 0.1
done
netns_forwards_within "$NETNS_HOME_A_ROUTER" "$port" 2
check $? "mapped again"
say_to_probe quit
netns_wait_for "$work/a1.log" "^ended" 15
wait "$probe_pid"
check $? "the program ends cleanly"
! netns_forwards "$NETNS_HOME_A_ROUTER" "$port"
check $? "after the program ended router A no longer forwards the port"

start_probe "$NETNS_HOME_A_HOST" a2
say_to_probe "map $port"
netns_wait_for "$work/a2.log" "mapped .* $port upnp" 15
check $? "a program that will die maps the port"
kill -KILL "$probe_pid"
gone=1
for i in $(seq 1 $(((lease + 4) * 10))); do
  netns_forwards "$NETNS_HOME_A_ROUTER" "$port" || { gone=0; break; }
  sleep 0.1
done
check $gone "when the program dies the mapping ends with its lease"

echo "== 4. a router behind carrier-grade NAT, and no router at all"
start_probe "$NETNS_HOME_C_HOST" c
say_to_probe "map 40200"
netns_wait_for "$work/c.log" "^failed notpublic" 20
check $? "host C is told its router has no public address"
netns_wait_for "$work/c.log" "^invitation " 5
invitation="$(sed -n 's/^invitation //p' "$work/c.log" | tail -n 1)"
[ "$("$probe" guest "$invitation" - | head -n 1)" = "endpoints 0" ]
check $? "host C's invitation holds no TCP address"
! netns_forwards "$NETNS_HOME_C_ROUTER" 40200
check $? "router C forwards nothing"
say_to_probe quit
netns_wait_for "$work/c.log" "^ended" 15

start_probe "$NETNS_HOME_B_GUEST" b
say_to_probe "map 40300"
netns_wait_for "$work/b.log" "^failed norouter" 20
check $? "with no router answering, the host is told so"
say_to_probe quit
netns_wait_for "$work/b.log" "^ended" 15

for log in "$work"/a1.log "$work"/a2.log "$work"/c.log "$work"/b.log; do
  echo "-- $(basename "$log")"
  cat "$log"
done
if [ "$failures" -gt 0 ]; then
  for log in "$work"/*-miniupnpd.log; do
    echo "-- $(basename "$log"), its end"
    grep -v '^miniupnpd\[[0-9]*\]: Host:' "$log" | tail -n 40
  done
fi
echo "$failures failed"
[ "$failures" -eq 0 ]
