#!/usr/bin/env bash
# The long run across a distance: two real programs play match after match across a link of
# 25 ms each way between two network namespaces (tests/netns/topology.sh, tests/netns/
# far_programs.sh), while the link drops both ways, with nftables, for a random 0.3 to 5 s at
# random moments, one to three times a match. It counts the matches played to their result
# and any that ended otherwise, checks after each that both files' tallies are mirrored, and
# samples both programs' resident memory after each match; it reports the drops made, the
# longest one a match lived through, the time from the link back to both boards in play after
# each drop that stood the match still, and the memory of the first and the last matches.
# It needs root (network namespaces), as the namespace tests do.
#   bench/far_matches.sh [build dir] [matches] [seed]     (default: build, 20, 1)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
matches="${2:-20}"
RANDOM="${3:-1}"
program="$build/app/zoruka"
hook="$build/tests/e2e/libzoruka_network_hook.so"
for needed in "$program" "$hook"; do
  [ -e "$needed" ] || { echo "build the game and its tests first: $needed is missing"; exit 1; }
done
source "$root/tests/netns/topology.sh"
source "$root/tests/netns/far_programs.sh"
netns_sandbox "$@"

work="$(mktemp -d)"
NETNS_WORK="$work"
# The wire ends by itself after an hour at most; so does every loop here.
netns_far_link 25 3600 "$work"
far_programs_prepare "$work" "$program" "$hook" "$matches"
x="$FAR_EXCHANGE"
far_program_start host; host_pid=$FAR_STARTED
far_program_start guest; guest_pid=$FAR_STARTED

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2> /dev/null || echo 0; }
random_between_ms() { echo $(($1 + (RANDOM * 32768 + RANDOM) % ($2 - $1 + 1))); }
as_seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

drops=0
longest_ms=0
ended_otherwise=0
unmirrored=0
backs=()
memory=()
started_at=$SECONDS
for match in $(seq 1 "$matches"); do
  deadline=$((SECONDS + 90))
  until [ "$(far_count host 'match started')" -ge "$match" ] &&
    [ "$(far_count guest 'match started')" -ge "$match" ]; do
    [ $SECONDS -lt $deadline ] || break
    sleep 0.05
  done
  [ "$(far_count host 'match started')" -ge "$match" ] || { echo "match $match never started"; break; }
  match_deadline=$((SECONDS + 300))
  for drop in 1 2 3; do
    sleep "$(as_seconds "$(random_between_ms 1000 6000)")"
    [ "$(far_count host 'match over')" -lt "$match" ] || break
    [ $SECONDS -lt $match_deadline ] || break
    length_ms=$(random_between_ms 300 5000)
    paused=$(far_count host 'status: 相手の接続が途切れて')
    netns_far_cut "$NETNS_FAR_GUEST_NODE" both "$NETNS_FAR_HOST"
    sleep "$(as_seconds "$length_ms")"
    netns_far_mend "$NETNS_FAR_GUEST_NODE"
    mended_at=$(far_now_ms)
    drops=$((drops + 1))
    if far_wait_in_play 20; then
      [ "$length_ms" -le "$longest_ms" ] || longest_ms=$length_ms
      [ "$paused" -eq "$(far_count host 'status: 相手の接続が途切れて')" ] ||
        backs+=("$(($(far_now_ms) - mended_at))")
    fi
    echo "match $match, drop $drop: $(as_seconds "$length_ms") s"
  done
  until [ "$(far_count host 'match over')" -ge "$match" ] &&
    [ "$(far_count guest 'match over')" -ge "$match" ]; do
    [ $SECONDS -lt $match_deadline ] || break
    sleep 0.1
  done
  if [ "$(far_count host 'box:')" -gt 0 ] || [ "$(far_count guest 'box:')" -gt 0 ] ||
    [ "$(far_count host 'match over')" -lt "$match" ]; then
    ended_otherwise=$((ended_otherwise + 1))
    echo "match $match did not end at its result:"
    grep -a 'box:' "$x/host.log" "$x/guest.log"
    break
  fi
  far_tallies_mirrored || { unmirrored=$((unmirrored + 1)); echo "match $match: tallies not mirrored"; }
  memory+=("$(rss_kb "$host_pid"),$(rss_kb "$guest_pid")")
  echo "match $match over: host $(far_score1 host), guest $(far_score1 guest) (won, lost, drawn); resident kB host,guest ${memory[-1]}"
done
touch "$x/quit"
wait "$host_pid"
wait "$guest_pid"

played="$(far_count host 'match over')"
sorted_backs="$(printf '%s\n' "${backs[@]}" | sort -n)"
echo
echo "matches played to their result: $played of $matches, in $((SECONDS - started_at)) s"
echo "matches that ended otherwise:   $ended_otherwise"
echo "matches whose tallies were not mirrored: $unmirrored"
echo "drops: $drops, the longest a match lived through $(as_seconds "$longest_ms") s"
if [ -n "$sorted_backs" ]; then
  echo "from the link back to both boards in play, ms: least $(head -n 1 <<< "$sorted_backs"), median $(sed -n "$(((${#backs[@]} + 1) / 2))p" <<< "$sorted_backs"), most $(tail -n 1 <<< "$sorted_backs")"
fi
echo "resident memory after each match, kB (host,guest): ${memory[*]}"
[ "$ended_otherwise" -eq 0 ] && [ "$unmirrored" -eq 0 ] && [ "$played" -eq "$matches" ]
