#!/usr/bin/env bash
# The CPU a sealed match costs against an unsealed one, with real programs on the simulated
# internet of tests/netns/topology.sh: the host in home A, the guest in home B behind its
# symmetric NAT, each program from a folder of its own with its own settings file, HOME and
# runtime folder, both on one virtual X server.
#
# Sealed: the host chooses Host over the Internet (its router maps the port) and the guest
# Join with an Invitation, the invitation carried on the X clipboard. Unsealed: the host
# chooses Host and the guest Join with router A's public address and the six-digit code, through
# a port the bench forwards on router A by hand, as a player who set up the router would; the
# packets take the same way through both NATs. Each side is the network hook's hasty keyboard
# player (a key every 100 ms), and the host starts several matches one after the other.
#
# Each round plays the sealed and the unsealed match, which of them first changing every round.
# For each program it sums, over each match from its start to the moment its play ends, the CPU
# of all its threads (the kernel's nanosecond run-time counters, /proc/PID/task/*/schedstat,
# finer than the 10 ms ticks of /proc/PID/stat), and prints each round, then the median and
# the range of the sealed host's and guest's CPU per second of play against the unsealed
# ones', and the machine's load. Needs root (network namespaces) and miniupnpd.
#   bench/sealed_cpu.sh [build dir] [rounds] [matches a round]     (default: build, 5, 2)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
rounds="${2:-5}"
matches="${3:-2}"
program="$build/app/zoruka"
hook="$build/tests/e2e/libzoruka_network_hook.so"
for needed in "$program" "$hook" "$(dirname "$program")/zoruka_internet.so"; do
  [ -e "$needed" ] || { echo "build the game and its tests first: $needed is missing"; exit 1; }
done
source "$root/tests/netns/topology.sh"
if [ -z "${ZORUKA_IN_XVFB:-}" ]; then
  for tool in xvfb-run Xvfb miniupnpd; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 1; }
  done
  # The X server listens on its socket file alone, which the programs reach from any network
  # namespace; it is never on the network.
  exec env ZORUKA_IN_XVFB=1 xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$@"
fi
netns_sandbox "$@"

work="$(mktemp -d)"
NETNS_WORK="$work"
netns_build "$work"
netns_wait_for "$work/$NETNS_HOME_A_ROUTER-miniupnpd.log" "HTTP listening" 10 ||
  { echo "miniupnpd did not start"; exit 1; }

sealed_port=40700
unsealed_port=40701
# The hand-made forward of the unsealed match's port, beside what miniupnpd maps.
ip netns exec "$NETNS_HOME_A_ROUTER" nft -f - << EOF
add rule inet zoruka_nat prerouting iifname "wan" tcp dport $unsealed_port dnat ip to $NETNS_HOST_A
add rule inet zoruka_filter forward ip daddr $NETNS_HOST_A tcp dport $unsealed_port accept
EOF
data="$(dirname "$program")"

make_machine() {  # make_machine <folder> <skill>
  mkdir -p "$1/home/.config" "$1/run"
  chmod 700 "$1/run"
  cp "$program" "$data/zoruka_internet.so" "$1/"
  cp "$data"/*.html "$1/" 2> /dev/null || true
  printf '[Setup]\r\nSound=0\r\nSkill=%s\r\nHuman=2,74,75,76,186,2214\r\n[Timer]\r\nTimer0=60,60,50,400,0,2371\r\nTimer1=60,60,50,400,0,2371\r\nTimer2=60,60,50,400,0,2371\r\n[Network]\r\nPort=%s\r\n' \
    "$2" "$sealed_port" > "$1/zoruka.INI"
}

# start <node> <folder> <role> <exchange folder>: sets started_pid.
start() {
  netns_daemon "$1" "$4/$3.log" env HOME="$2/home" XDG_CONFIG_HOME="$2/home/.config" \
    XDG_RUNTIME_DIR="$2/run" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LD_PRELOAD="$hook" \
    ZORUKA_HOOK_ROLE="$3" ZORUKA_HOOK_DIR="$4" ZORUKA_HOOK_PORT="$unsealed_port" \
    ZORUKA_HOOK_ADDRESS="$NETNS_ROUTER_A_WAN" ZORUKA_HOOK_MATCHES="$matches" "$2/zoruka"
  started_pid=$NETNS_STARTED
}

cpu_ns() {  # cpu_ns <pid>: nanoseconds on the CPU summed over its threads, and the clock
  local ns=0 task
  for task in /proc/"$1"/task/*; do
    ns=$((ns + $(cut -d' ' -f1 "$task/schedstat")))
  done
  echo "$ns $(date +%s%N)"
}

said() {  # said <log> <text> <count>: 0 once the log has the text that many times, 1 after 5 min
  local deadline=$((SECONDS + 300)) seen
  while seen="$(grep -c -- "$2" "$1" 2> /dev/null)"; [ "${seen:-0}" -lt "$3" ]; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.02
  done
}

# measure <log> <pid> <result file>: writes the CPU share in % over the matches' play.
measure() {
  local match ns=0 time=0 ns0 t0 ns1 t1
  for match in $(seq 1 "$matches"); do
    said "$1" "match started" "$match" || { echo "match $match did not start: $1" >&2; return 1; }
    read -r ns0 t0 <<< "$(cpu_ns "$2")"
    said "$1" "play ended" "$match" || { echo "match $match did not end: $1" >&2; return 1; }
    read -r ns1 t1 <<< "$(cpu_ns "$2")"
    ns=$((ns + ns1 - ns0))
    time=$((time + t1 - t0))
  done
  awk -v c="$ns" -v t="$time" 'BEGIN { printf "%.3f %.1f\n", 100 * c / t, t / 1e9 }' > "$3"
}

# play <sealed|unsealed> <round folder>: one host and one guest, their matches measured.
play() {
  local x="$2/$1" host_role=host guest_role=guest
  [ "$1" = unsealed ] || { host_role=internethost; guest_role=internetguest; }
  mkdir -p "$x"
  make_machine "$x/host" 1
  make_machine "$x/guest" 0
  start "$NETNS_HOME_A_HOST" "$x/host" "$host_role" "$x"
  local host_pid=$started_pid
  start "$NETNS_HOME_B_GUEST" "$x/guest" "$guest_role" "$x"
  local guest_pid=$started_pid
  # The run-time counters must be the programs' own, not those of a process that started them.
  sleep 0.2
  [ "$(cat "/proc/$host_pid/comm" "/proc/$guest_pid/comm" 2> /dev/null)" = "$(printf 'zoruka\nzoruka')" ] ||
    { echo "the started processes are not the programs" >&2; return 1; }
  measure "$x/$host_role.log" "$host_pid" "$x/host.cpu" &
  local m1=$!
  measure "$x/$guest_role.log" "$guest_pid" "$x/guest.cpu" &
  local m2=$!
  local failed=0
  wait "$m1" || failed=1
  wait "$m2" || failed=1
  said "$x/$host_role.log" "match over" "$matches"
  said "$x/$guest_role.log" "match over" "$matches"
  touch "$x/quit"
  wait "$host_pid" "$guest_pid" 2> /dev/null
  return $failed
}

rows=()
echo "round  first     sealed host %  guest %   unsealed host %  guest %   host s/u  guest s/u  load"
for round in $(seq 1 "$rounds"); do
  x="$work/round$round"
  mkdir -p "$x"
  order=(sealed unsealed)
  [ $((round % 2)) -eq 1 ] || order=(unsealed sealed)
  for kind in "${order[@]}"; do
    play "$kind" "$x" || { echo "round $round: the $kind match failed; logs in $x"; exit 1; }
  done
  load="$(cut -d' ' -f1 /proc/loadavg)"
  read -r sh _ < "$x/sealed/host.cpu"
  read -r sg _ < "$x/sealed/guest.cpu"
  read -r uh _ < "$x/unsealed/host.cpu"
  read -r ug _ < "$x/unsealed/guest.cpu"
  row="$(awk -v sh="$sh" -v sg="$sg" -v uh="$uh" -v ug="$ug" -v l="$load" \
    'BEGIN { printf "%.3f %.3f %.3f %.3f %.3f %.3f %s", sh, sg, uh, ug, sh / uh, sg / ug, l }')"
  rows+=("$row")
  read -r a b c d e f g <<< "$row"
  printf '%5d  %-8s  %13s  %7s   %15s  %7s   %8s  %9s  %4s\n' \
    "$round" "${order[0]}" "$a" "$b" "$c" "$d" "$e" "$f" "$g"
done

column_stats() {  # column_stats <column>: median and range over the rounds
  printf '%s\n' "${rows[@]}" | awk -v k="$1" '{ print $k }' | sort -g |
    awk '{ v[NR] = $1 } END {
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "median %.3f  range %.3f .. %.3f", m, v[1], v[NR] }'
}
echo "sealed host CPU % of play:    $(column_stats 1)"
echo "sealed guest CPU % of play:   $(column_stats 2)"
echo "unsealed host CPU % of play:  $(column_stats 3)"
echo "unsealed guest CPU % of play: $(column_stats 4)"
echo "host sealed / unsealed:       $(column_stats 5)"
echo "guest sealed / unsealed:      $(column_stats 6)"
echo "load:                         $(column_stats 7)"
