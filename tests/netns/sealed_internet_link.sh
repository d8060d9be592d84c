#!/usr/bin/env bash
# A sealed link made from an invitation alone, across the simulated internet of topology.sh:
# host A maps its port and writes an invitation; guest B, behind a symmetric NAT, reads it and
# connects. It requires:
#   1. the guest in through the router's port, and what it says back through the seal;
#   2. none of what they said, in plain bytes, in a capture of the public segment that carried
#      their packets (where a plain greeting, for comparison, is seen);
#   3. a guest with another key, or with a damaged invitation, gets nothing and is told why,
#      and the host is told of the wrong key.
#   sealed_internet_link.sh <internet_probe>
# Exits 77 (skipped) where network namespaces cannot be made.
set -uo pipefail
probe="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/topology.sh"
for tool in miniupnpd tcpdump; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the namespace test is skipped"
    exit 77
  fi
done
netns_sandbox "$@"

work="$(mktemp -d)"
NETNS_WORK="$work"
netns_build "$work"
netns_wait_for "$work/$NETNS_HOME_A_ROUTER-miniupnpd.log" "HTTP listening" 10 ||
  { echo "FAIL: miniupnpd did not start"; cat "$work"/*-miniupnpd.log; exit 1; }

failures=0
check() {  # check <status> <what>
  if [ "$1" -eq 0 ]; then echo "ok  : $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}

netns_daemon "$NETNS_INTERNET" "$work/tcpdump.log" tcpdump -i public --immediate-mode -U -n -w "$work/public.pcap" tcp
capture_pid=$NETNS_STARTED
netns_wait_for "$work/tcpdump.log" "listening on" 10
check $? "the capture of the public segment runs"

# start_host <name> <port> [sealed]: a host probe in home A with its port mapped; sets host_in.
start_host() {
  local fifo="$work/$1.in"
  mkfifo "$fifo"
  exec {host_in}<> "$fifo"
  netns_daemon "$NETNS_HOME_A_HOST" "$work/$1.log" "$probe" host 3600 ${3:-} < "$fifo"
  netns_wait_for "$work/$1.log" "^ready" 10
  echo "map $2" >&"$host_in"
  netns_wait_for "$work/$1.log" "^invitation " 15
}
# guest <invitation> <message> [otherkey]: guest B's probe, at most fifteen seconds.
guest() { ip netns exec "$NETNS_HOME_B_GUEST" timeout 15 "$probe" guest "$@" 2>&1; }

echo "== for comparison, a plain greeting through the same router"
start_host plain 40600
ip netns exec "$NETNS_HOME_B_GUEST" timeout 3 bash -c \
  "exec 3<> /dev/tcp/$NETNS_ROUTER_A_WAN/40600 && head -n 1 <&3" 2> /dev/null | grep -q welcome
check $? "guest B is greeted in plain bytes"

echo "== 1. the guest in from the invitation"
start_host sealed 40500 sealed
grep -q "^mapped $NETNS_ROUTER_A_WAN 40500" "$work/sealed.log"
check $? "host A's port is mapped on its router's public address"
invitation="$(sed -n 's/^invitation //p' "$work/sealed.log" | tail -n 1)"
marker="ZRKA-a-word-between-friends-$$"
guest "$invitation" "$marker" > "$work/guest.log"
grep -q "^endpoints 1" "$work/guest.log" && grep -qx "echoed echo:$marker" "$work/guest.log"
check $? "guest B reaches the host from the invitation and hears back through the seal"

echo "== 3. another key, a damaged invitation"
guest "$invitation" "$marker-2" otherkey > "$work/wrong.log"
grep -qx "ended wrongkey" "$work/wrong.log" && ! grep -q echoed "$work/wrong.log"
check $? "a guest with another key gets nothing and is told the key is wrong"
netns_wait_for "$work/sealed.log" "^sealbroken wrongkey" 5
check $? "the host is told a caller held another key"
damaged="${invitation:0:20}$([ "${invitation:20:1}" = A ] && echo B || echo A)${invitation:21}"
guest "$damaged" "$marker-3" > "$work/damaged.log"
grep -qx "problem damaged" "$work/damaged.log"
check $? "a damaged invitation is told apart before anything is sent"

echo "== 2. the capture of the public segment"
netns_stop "$capture_pid"
packets="$(tcpdump -r "$work/public.pcap" -n 2> /dev/null | grep -c "$NETNS_ROUTER_A_WAN.40500")"
echo "     $packets packets to or from the host's sealed port"
[ "$packets" -ge 10 ]
check $? "the capture holds the sealed link's packets"
tcpdump -r "$work/public.pcap" -A 2> /dev/null | grep -q welcome
check $? "the plain greeting is seen in it"
! tcpdump -r "$work/public.pcap" -A 2> /dev/null | grep -q "ZRKA"
check $? "nothing the sealed link carried is seen in it"

for log in "$work"/sealed.log "$work"/guest.log "$work"/wrong.log "$work"/damaged.log; do
  echo "-- $(basename "$log")"
  cat "$log"
done
echo "$failures failed"
[ "$failures" -eq 0 ]
