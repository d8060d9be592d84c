#!/usr/bin/env bash
# From the guest's paste to a link that stands, sealed against unsealed, across the simulated
# internet of tests/netns/topology.sh with a delay link: the host in home A (its router asked
# for the sealed port, the plain one forwarded by hand), the guest in home B, a user-space delay
# link (bench/delay_relay.py) on guest B's router holding each direction for the given time.
# Each round joins sealed, then plain, over the same path; it prints each join and the medians.
# Needs root for the namespaces.
#   bench/internet_join.sh [build dir] [rounds] [one-way delay ms]   (default: build, 15, 40)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
rounds="${2:-15}"
delay="${3:-40}"
timing="$build/bench/internet_join_timing"
[ -x "$timing" ] || { echo "build the benchmarks first: $timing is missing"; exit 1; }
source "$root/tests/netns/topology.sh"
netns_sandbox "$@"

work="$(mktemp -d)"
NETNS_WORK="$work"
netns_build "$work"
netns_wait_for "$work/$NETNS_HOME_A_ROUTER-miniupnpd.log" "HTTP listening" 10 ||
  { echo "miniupnpd did not start"; exit 1; }

sealed_port=40800
plain_port=40801
# The plain port forwarded by hand on router A, as a player without the invitation would.
ip netns exec "$NETNS_HOME_A_ROUTER" nft add rule inet zoruka_nat prerouting_miniupnpd \
  iifname wan tcp dport "$plain_port" dnat ip to "$NETNS_HOST_A:$plain_port"
ip netns exec "$NETNS_HOME_A_ROUTER" nft add rule inet zoruka_filter miniupnpd \
  ip daddr "$NETNS_HOST_A" tcp dport "$plain_port" accept

netns_daemon "$NETNS_HOME_A_HOST" "$work/host.log" "$timing" host "$sealed_port" "$plain_port"
netns_wait_for "$work/host.log" "^invitation " 20 && netns_wait_for "$work/host.log" "^plain " 5 ||
  { echo "the host did not start:"; cat "$work/host.log"; exit 1; }
invitation="$(sed -n 's/^invitation //p' "$work/host.log")"
code="$(sed -n 's/^plain //p' "$work/host.log")"

netns_daemon "$NETNS_HOME_B_ROUTER" "$work/relay.log" python3 "$root/bench/delay_relay.py" \
  "$NETNS_ROUTER_B_LAN" "$NETNS_ROUTER_A_WAN" "$delay" $((rounds * 4)) "$sealed_port" "$plain_port"
netns_wait_for "$work/relay.log" "relaying" 10 || { echo "the delay link did not start"; exit 1; }

echo "one-way delay $delay ms, so a round trip of about $((delay * 2)) ms; $rounds rounds"
ip netns exec "$NETNS_HOME_B_GUEST" timeout $((rounds * 30)) "$timing" guest "$invitation" "$code" \
  "$NETNS_ROUTER_B_LAN" "$plain_port" "$rounds"
