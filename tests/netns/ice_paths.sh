#!/usr/bin/env bash
# The ways through NATs, across the simulated internet of topology.sh with coturn on the public
# segment: for each pair of homes below, the host writes an invitation with its ICE offer, the
# guest answers with a reply, and the game's ICE transport carries a sealed link. Each row
# requires its outcome, the pair's path (direct or through the relay) and a time bound; all
# rows run at once, each pair on ports of its own.
#   ice_paths.sh <ice_probe>
# Exits 77 (skipped) where network namespaces cannot be made or coturn is missing.
set -uo pipefail
probe="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/topology.sh"
for tool in miniupnpd turnserver; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the namespace test is skipped"
    exit 77
  fi
done
netns_sandbox "$@"

work="$(mktemp -d)"
NETNS_WORK="$work"
netns_build "$work"
netns_build_ice "$work"
netns_wait_for "$NETNS_RELAY_LOG" "Total General servers" 10 ||
  { echo "FAIL: coturn did not start"; cat "$NETNS_RELAY_LOG"; exit 1; }

failures=0
check() {  # check <status> <what>
  if [ "$1" -eq 0 ]; then echo "ok  : $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}

relay="$NETNS_RELAY_ADDRESS"
both=("$relay" "$relay" "$NETNS_RELAY_USER" "$NETNS_RELAY_PASSWORD")
stun_only=("$relay" -)

# The rows: name, host's node, guest's node, servers (both, STUN only, or STUN only with the
# host's UDP port mapped on its router), the outcome (direct, relayed or unreachable) and the
# most seconds from the reply to it.
rows=(
  "cone-cone|$NETNS_HOME_A_HOST|$NETNS_HOME_D_GUEST|both|direct|3"
  "symmetric-cone|$NETNS_HOME_B_GUEST|$NETNS_HOME_D_GUEST|both|relayed|5"
  "symmetric-symmetric|$NETNS_HOME_B_GUEST|$NETNS_HOME_E_GUEST|both|relayed|5"
  "cone-carrier|$NETNS_HOME_A_HOST|$NETNS_HOME_C_HOST|both|direct|3"
  "carrier-symmetric|$NETNS_HOME_C_HOST|$NETNS_HOME_E_GUEST|both|relayed|5"
  "mapped-symmetric-symmetric|$NETNS_HOME_E_GUEST|$NETNS_HOME_B_GUEST|mapped|direct|3"
  "stun-only-symmetric-symmetric|$NETNS_HOME_E_GUEST|$NETNS_HOME_B_GUEST|stun|unreachable|15"
)
servers_of() {  # servers_of <servers> <host|guest>
  case "$1" in
    both) echo "${both[@]}" ;;
    stun) echo "${stun_only[@]}" ;;
    mapped) if [ "$2" = host ]; then echo map "${stun_only[@]}"; else echo "${stun_only[@]}"; fi ;;
  esac
}

# Every host first, each fed through a pipe of its own, so that all gather at once.
declare -A host_in
for row in "${rows[@]}"; do
  IFS='|' read -r name host guest servers outcome most <<< "$row"
  mkfifo "$work/$name.in"
  exec {fd}<> "$work/$name.in"
  host_in[$name]=$fd
  # shellcheck disable=SC2046
  netns_daemon "$host" "$work/$name-host.log" "$probe" host $(servers_of "$servers" host) < "$work/$name.in"
done
for row in "${rows[@]}"; do
  IFS='|' read -r name host guest servers outcome most <<< "$row"
  netns_wait_for "$work/$name-host.log" "^invitation " 15 ||
    { check 1 "$name: the host gathered and wrote its invitation"; continue; }
  invitation="$(sed -n 's/^invitation //p' "$work/$name-host.log")"
  # shellcheck disable=SC2046
  netns_daemon "$guest" "$work/$name-guest.log" "$probe" guest "$invitation" $(servers_of "$servers" guest) < /dev/null
done
for row in "${rows[@]}"; do
  IFS='|' read -r name host guest servers outcome most <<< "$row"
  netns_wait_for "$work/$name-guest.log" "^reply " 15 || continue
  sed -n 's/^reply /reply /p' "$work/$name-guest.log" >&"${host_in[$name]}"
done

for row in "${rows[@]}"; do
  IFS='|' read -r name host guest servers outcome most <<< "$row"
  echo "== $name: $outcome within $most s"
  if [ "$outcome" = unreachable ]; then
    netns_wait_for "$work/$name-host.log" "^ended unreachable" $((most + 2))
    check $? "$name: the host is told no pair answers, so a relay is needed"
    netns_wait_for "$work/$name-guest.log" "^ended unreachable" 5
    check $? "$name: the guest is told so too"
    continue
  fi
  netns_wait_for "$work/$name-guest.log" "^echoed" $((most + 2))
  check $? "$name: the guest's words cross the sealed link and come back"
  # The host's time runs from the reply it was given; the guest's would also hold the time this
  # script takes to hand the replies of every row over, so only its pair is checked.
  for side in host guest; do
    line="$(grep -m1 '^connected ' "$work/$name-$side.log")"
    read -r _ path ms <<< "$line"
    [ "$path" = "$outcome" ]
    check $? "$name: the $side's pair is $outcome (${path:-none})"
    [ "$side" = guest ] && continue
    [ -n "$ms" ] && [ "$ms" -le $((most * 1000)) ]
    check $? "$name: the host connected within $most s of the reply (${ms:-never} ms)"
  done
  echo "     round trip $(sed -n 's/^roundtrip //p' "$work/$name-guest.log") ms"
done

if [ "$failures" -ne 0 ]; then
  for log in "$work"/*-host.log "$work"/*-guest.log; do
    echo "-- $(basename "$log")"
    cat "$log"
  done
  tail -n 40 "$NETNS_RELAY_LOG"
fi
echo "$failures failed"
[ "$failures" -eq 0 ]
