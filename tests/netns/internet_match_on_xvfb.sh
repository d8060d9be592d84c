#!/usr/bin/env bash
# Two real programs play a whole match over the simulated internet of topology.sh, on one
# virtual X server, each in a home of its own with its own folder, settings file, HOME and
# runtime folder: the host in home A behind the router with UPnP, the guest in home B behind a
# symmetric NAT. The host's player chooses Host over the Internet and presses Copy; the guest's
# chooses Join with an Invitation and presses Paste, so that the invitation travels on the X
# clipboard as a player carries it. It requires:
#   1. the invitation made with the router's port, the port mapped on router A while hosting;
#   2. the mapping gone within a few seconds of the host pressing Leave, and made again, with a
#      fresh invitation, when the host hosts again;
#   3. the whole match played to its result from that invitation, with both settings files'
#      tallies one higher;
#   4. the mapping gone once the host's program has ended;
#   5. a host in home C, behind carrier-grade NAT, told inside its dialog that it cannot be
#      reached from outside, with nothing mapped.
# Pictures of both dialogs at their steps and of the failure go to the output folder.
#   internet_match_on_xvfb.sh <zoruka executable> <network hook> <output folder>
# Exits 77 (skipped) where there is no virtual X server or network namespaces cannot be made.
set -uo pipefail
program="$1"
hook="$2"
out="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/topology.sh"
if [ -z "${ZORUKA_IN_XVFB:-}" ]; then
  for tool in Xvfb miniupnpd; do
    if ! command -v "$tool" > /dev/null; then
      echo "$tool is not installed: the internet match is skipped"
      exit 77
    fi
  done
  # The X server listens on its socket file alone, which the programs reach from any network
  # namespace; it is never on the network.
  exec env ZORUKA_IN_XVFB=1 "$(dirname "$0")/../support/on_own_display.sh" "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$@"
fi
netns_sandbox "$@"

work="$(mktemp -d)"
NETNS_WORK="$work"
netns_build "$work"
netns_wait_for "$work/$NETNS_HOME_A_ROUTER-miniupnpd.log" "HTTP listening" 10 &&
  netns_wait_for "$work/$NETNS_HOME_C_ROUTER-miniupnpd.log" "HTTP listening" 10 ||
  { echo "FAIL: miniupnpd did not start"; cat "$work"/*-miniupnpd.log; exit 1; }
rm -rf "$out"
mkdir -p "$out"

failures=0
check() {  # check <status> <what>
  if [ "$1" -eq 0 ]; then echo "ok  : $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}

port=40700
data="$(dirname "$program")"
# A folder per machine: the program, its help and its internet module beside it, its own
# settings file with the lower side at the keyboard, quick timings and no sound (there is no
# sound server here).
make_machine() {  # make_machine <name> <skill>
  local dir="$work/$1"
  mkdir -p "$dir/home/.config" "$dir/run"
  chmod 700 "$dir/run"
  cp "$program" "$dir/zoruka"
  cp "$data"/*.html "$dir/" 2> /dev/null || true
  # Internet play is a module beside the program, loaded as the player opens it.
  cp "$data/zoruka_internet.so" "$dir/"
  printf '[Setup]\r\nSound=0\r\nSkill=%s\r\nHuman=2,74,75,76,186,2214\r\n[Timer]\r\nTimer0=60,60,50,400,0,2371\r\nTimer1=60,60,50,400,0,2371\r\nTimer2=60,60,50,400,0,2371\r\n[Network]\r\nPort=%s\r\n' \
    "$2" "$port" > "$dir/zoruka.INI"
}

# start <node> <machine> <role>: the program in a node with the hook; sets started_pid.
start() {
  local dir="$work/$2"
  netns_daemon "$1" "$x/$2.log" env HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
    XDG_RUNTIME_DIR="$dir/run" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LD_PRELOAD="$hook" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    ZORUKA_HOOK_ROLE="$3" ZORUKA_HOOK_DIR="$x" "$dir/zoruka"
  started_pid=$NETNS_STARTED
}

# unmapped_within <router> <seconds>: 0 once the router forwards no port at all (neither the
# match's nor any other its host asked for)
unmapped_within() {
  local deadline=$((SECONDS + $2))
  while netns_forwards "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

said() {  # said <log> <text> <count> <seconds>: 0 once the log has the text that many times
  local deadline=$((SECONDS + $4))
  local seen
  while seen="$(grep -c -- "$2" "$1" 2> /dev/null)"; [ "${seen:-0}" -lt "$3" ]; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

tally() {  # tally <machine>: won, lost and drawn at level 1
  grep -a '^Score1=' "$work/$1/zoruka.INI" | cut -d= -f2 | cut -d, -f1-3
}

make_machine host 1
make_machine guest 0
make_machine hostc 1

echo "== 1. the invitation, with the router's port"
x="$work/match"; mkdir -p "$x"
start "$NETNS_HOME_A_HOST" host internethost; host_pid=$started_pid
netns_wait_for "$x/host.log" "invitation ZRK1-" 20
check $? "the host's dialog shows an invitation"
netns_forwards_within "$NETNS_HOME_A_ROUTER" "$port" 2
check $? "router A forwards the match's port while the host waits"

echo "== 2. the host leaves, and hosts again"
touch "$x/leave"
netns_wait_for "$x/host.log" "left" 10
check $? "the host presses Leave while waiting"
unmapped_within "$NETNS_HOME_A_ROUTER" 5
check $? "router A forwards nothing within 5 s of Leave"
touch "$x/rehost"
said "$x/host.log" "invitation ZRK1-" 2 20
check $? "hosting again shows an invitation"
netns_forwards_within "$NETNS_HOME_A_ROUTER" "$port" 2
check $? "router A forwards the port again"
invitations="$(sed -n 's/^hook: [0-9]* invitation //p' "$x/host.log")"
[ "$(sort -u <<< "$invitations" | wc -l)" -eq 2 ]
check $? "the second hosting's invitation is not the first one's"

echo "== 3. a whole match from the pasted invitation"
start "$NETNS_HOME_B_GUEST" guest internetguest; guest_pid=$started_pid
netns_wait_for "$x/guest.log" "pasted ZRK1-" 10
check $? "the guest's dialog has the invitation from the clipboard"
invitation="$(tail -n 1 <<< "$invitations")"
pasted="$(sed -n 's/^hook: [0-9]* pasted //p' "$x/guest.log")"
[ -n "$invitation" ] && [ "$invitation" = "$pasted" ]
check $? "what the guest pasted is the host's invitation"
netns_wait_for "$x/guest.log" "joined" 20
check $? "the guest joins through the seal"
netns_wait_for "$x/host.log" "match over" 240 && netns_wait_for "$x/guest.log" "match over" 10
check $? "both programs play the match to its result"
sleep 1
! grep -q 'box:' "$x/host.log" "$x/guest.log"
check $? "no message box on either machine"
touch "$x/quit"
wait "$host_pid"; host_status=$?
wait "$guest_pid"; guest_status=$?
check $((host_status + guest_status)) "both programs end cleanly"
IFS=, read -r hw hl hd <<< "$(tally host)"
IFS=, read -r gw gl gd <<< "$(tally guest)"
echo "     host Score1 ${hw:-}-${hl:-}-${hd:-}, guest Score1 ${gw:-}-${gl:-}-${gd:-} (won, lost, drawn)"
[ $((${hw:-0} + ${hl:-0} + ${hd:-0})) -eq 1 ] && [ "${hw:-}" = "${gl:-}" ] &&
  [ "${hl:-}" = "${gw:-}" ] && [ "${hd:-}" = "${gd:-}" ]
check $? "each settings file counts the one match, as its own side saw it"

echo "== 4. the mapping after the program ended"
! netns_forwards "$NETNS_HOME_A_ROUTER" "$port"
check $? "router A no longer forwards the port"
cp "$x"/*.png "$x"/*.log "$out/" 2> /dev/null || true

echo "== 5. a host behind carrier-grade NAT"
x="$work/carrier"; mkdir -p "$x"
start "$NETNS_HOME_C_HOST" hostc internethost; hostc_pid=$started_pid
netns_wait_for "$x/hostc.log" "failed: " 20
grep -q "failed: .*キャリアグレードNAT.*インターネットからこのパソコンには届きません" "$x/hostc.log"
check $? "the host's dialog says it cannot be reached from outside, and why"
! netns_forwards "$NETNS_HOME_C_ROUTER" "$port"
check $? "router C forwards nothing"
touch "$x/quit"
wait "$hostc_pid"
check $? "the program ends cleanly"
for f in "$x"/internethost-*.png; do
  [ -e "$f" ] && cp "$f" "$out/carrier-$(basename "$f")"
done
cp "$x/hostc.log" "$out/" 2> /dev/null || true

echo "$failures failed"
[ "$failures" -eq 0 ]
