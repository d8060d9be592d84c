#!/usr/bin/env bash
# Two real programs play a network match across a link of 25 ms each way between two
# namespaces (netns_far_link in topology.sh), each from a folder of its own with its own
# settings file, HOME and runtime folder, on one virtual X server, the network hook playing
# each as a hasty keyboard player. With nftables dropping what the link carries:
#   1. drops of 0.4, 2.5 and 5 s both ways, and one of 2.5 s of what the host sends alone,
#      stand the match still on both boards with the countdown after it, and end nothing;
#   2. a connection reset, and the guest's address changing: the guest calls again and the
#      same match goes on;
#   3. that match is played to its result, both files' tallies mirrored;
#   4. a drop longer than the longest interruption (30 s) in the next match: both players are
#      told the connection is lost, nothing is counted.
# The first paused and resuming windows of each program are kept beside the logs.
#   far_match_hiccups.sh <zoruka executable> <network hook> <network_shots> <output folder>
# Exits 77 (skipped) where network namespaces cannot be made or Xvfb is missing.
set -uo pipefail
program="$1"
hook="$2"
shots_check="$3"
out="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/topology.sh"
source "$here/far_programs.sh"
for tool in Xvfb python3 ss; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the namespace test is skipped"
    exit 77
  fi
done
netns_sandbox "$@"

failures=0
check() {  # check <status> <what>
  if [ "$1" -eq 0 ]; then echo "ok  : $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}

work="$(mktemp -d)"
NETNS_WORK="$work"
netns_far_link 25 900 "$work"
# The wire's delay, measured as a refused TCP handshake from the guest: one round trip, once
# the first has found the host's hardware address.
handshake_ms="$(ip netns exec "$NETNS_FAR_GUEST_NODE" timeout 10 python3 -c "
import socket, time
for attempt in range(2):
    t = time.monotonic()
    try:
        socket.create_connection(('$NETNS_FAR_HOST', 9), timeout=3)
    except ConnectionRefusedError:
        pass
print(round((time.monotonic() - t) * 1000))")"
echo "     a refused handshake across the link took $handshake_ms ms"
[ "${handshake_ms:-0}" -ge 50 ] && [ "${handshake_ms:-0}" -lt 80 ]
check $? "the link carries each way after 25 ms"

rm -rf "$out"
mkdir -p "$out"
far_programs_prepare "$work" "$program" "$hook" 2
x="$FAR_EXCHANGE"

# hiccup <what> <cut: both|host-out> <seconds>: the link drops for that long; then, within 15 s,
# both boards play again. Sets back_ms, from the link back to both boards in play.
hiccup() {
  local what="$1" how="$2" seconds="$3" host_paused guest_paused
  local host_before guest_before
  host_before="$(far_count host 'status: 相手の接続が途切れて')"
  guest_before="$(far_count guest 'status: 相手の接続が途切れて')"
  echo "== $what"
  if [ "$how" = both ]; then
    netns_far_cut "$NETNS_FAR_GUEST_NODE" both "$NETNS_FAR_HOST"
  else
    netns_far_cut "$NETNS_FAR_HOST_NODE" out "$NETNS_FAR_GUEST"
  fi
  sleep "$seconds"
  host_paused=$(($(far_count host 'status: 相手の接続が途切れて') - host_before))
  guest_paused=$(($(far_count guest 'status: 相手の接続が途切れて') - guest_before))
  netns_far_mend "$NETNS_FAR_GUEST_NODE"
  netns_far_mend "$NETNS_FAR_HOST_NODE"
  local mended_at
  mended_at=$(far_now_ms)
  sleep 0.1
  far_wait_in_play 15
  back_ms=$(($(far_now_ms) - mended_at))
  echo "     host paused $host_paused, guest paused $guest_paused time(s); both in play ${back_ms} ms after the link was back"
  far_in_play host && far_in_play guest
  check $? "$what: both boards play on"
  if [ "${seconds%.*}" -ge 2 ]; then
    [ "$host_paused" -ge 1 ] && [ "$guest_paused" -ge 1 ]
    check $? "$what: the match stood still on both boards"
  fi
}

echo "== the match starts across the link"
far_program_start host; host_pid=$FAR_STARTED
far_program_start guest; guest_pid=$FAR_STARTED
netns_wait_for "$x/host.log" "match started" 60 && netns_wait_for "$x/guest.log" "match started" 10
check $? "both programs play a match across the link"
sleep 1
hiccup "a drop of 2.5 s while both press" both 2.5
resumed_ms=$back_ms
# Held keys from here on, so that the match is still going for each hiccup.
touch "$x/hold"
hiccup "a drop of 0.4 s" both 0.4
hiccup "a drop of 5 s" both 5
hiccup "a drop of 2.5 s of what the host sends alone" host-out 2.5

echo "== a connection reset"
guest_joins="$(far_count guest 'joined')"
reset_at=$(far_now_ms)
netns_far_reset "$NETNS_FAR_GUEST_NODE" "$NETNS_FAR_HOST"
sleep 0.5
far_wait_in_play 20
echo "     both in play again $(($(far_now_ms) - reset_at)) ms after the reset"
far_in_play host && far_in_play guest
check $? "after a reset the guest calls again and both boards play on"

echo "== the guest's address changes"
host_paused="$(far_count host 'status: 相手の接続が途切れて')"
moved_at=$(far_now_ms)
netns_far_move_guest
# Its old connection falls silent: the match stands still, until the guest has called again.
deadline=$((SECONDS + 5))
until [ "$(far_count host 'status: 相手の接続が途切れて')" -gt "$host_paused" ] ||
  [ $SECONDS -ge $deadline ]; do sleep 0.05; done
far_wait_in_play 30
echo "     both in play again $(($(far_now_ms) - moved_at)) ms after the address changed"
far_in_play host && far_in_play guest
check $? "with a new address the guest calls again and both boards play on"
[ "$(far_count guest 'joined')" = "$guest_joins" ] && [ "$(far_count host 'match over')" = 0 ] &&
  [ "$(far_count guest 'match over')" = 0 ] && [ "$(far_count host 'box:')" = 0 ] &&
  [ "$(far_count guest 'box:')" = 0 ]
check $? "no hiccup ended the match or opened a box, and the guest never joined anew"

echo "== the match to its result"
rm -f "$x/hold"
netns_wait_for "$x/host.log" "match over" 240 && netns_wait_for "$x/guest.log" "match over" 10
check $? "both programs play the match to its result"
DISPLAY="$FAR_DISPLAY" "$shots_check" "$x/host-result.png" "$x/guest-result.png"
check $? "the two boards are each other's, turned"
echo "     host Score1 $(far_score1 host), guest Score1 $(far_score1 guest) (won, lost, drawn at the host's level)"
IFS=, read -r hw hl hd <<< "$(far_score1 host)"
[ $((hw + hl + hd)) -eq 1 ] && far_tallies_mirrored
check $? "each file counts the one match, as its own side saw it"

echo "== a drop longer than the longest interruption"
deadline=$((SECONDS + 60))
until [ "$(far_count host 'match started')" -ge 2 ] && [ "$(far_count guest 'match started')" -ge 2 ] ||
  [ $SECONDS -ge $deadline ]; do sleep 0.05; done
[ "$(far_count host 'match started')" -ge 2 ] && [ "$(far_count guest 'match started')" -ge 2 ]
check $? "the host starts the next match"
counted_host="$(far_scores host)"; counted_guest="$(far_scores guest)"
netns_far_cut "$NETNS_FAR_GUEST_NODE" both "$NETNS_FAR_HOST"
cut_at=$(far_now_ms)
netns_wait_for "$x/host.log" "box: 相手との接続が切れました" 40 &&
  netns_wait_for "$x/guest.log" "box: 相手との接続が切れました" 10
told=$?
told_ms=$(($(far_now_ms) - cut_at))
netns_far_mend "$NETNS_FAR_GUEST_NODE"
echo "     both told ${told_ms} ms after the drop began"
[ $told -eq 0 ] && [ "$told_ms" -ge 29000 ]
check $? "both players are told the connection is lost once the longest interruption is over"
[ "$(far_scores host)" = "$counted_host" ] && [ "$(far_scores guest)" = "$counted_guest" ]
check $? "the lost match counted nothing"
kill -0 "$host_pid" 2> /dev/null && kill -0 "$guest_pid" 2> /dev/null
check $? "neither program crashed"

touch "$x/quit"
wait "$host_pid"; host_status=$?
wait "$guest_pid"; guest_status=$?
check $((host_status + guest_status)) "both programs end cleanly"
echo "     the first drop's countdown: both in play ${resumed_ms} ms after the link was back"
cp "$x"/*.png "$x"/*.log "$work/delay-wire.log" "$out/" 2> /dev/null || true
echo "$failures failed"
[ "$failures" -eq 0 ]
