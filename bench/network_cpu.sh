#!/usr/bin/env bash
# The CPU a network match costs against a match on one machine: three real programs at once on
# one virtual X server (a host and its guest on loopback, and a third playing alone), each from
# a folder of its own with its own settings file, HOME and runtime folder.
#
# The seats are of the same kinds on both sides of the comparison. In the network match each
# side is a hasty keyboard player (the network hook of the two-program check, pressing its four
# keys and the isse key in turn, a key every 100 ms); in the local match both sides are such
# players too, on the lower and the upper side's keys, the upper one pressing between the lower
# one's presses, as two players at two machines press at moments of their own. A local match
# against the computer would weigh the computer's thinking and one player's presses against
# two players' presses and their pictures, and say little about what the network costs.
#
# Each round plays several matches one after the other, the three programs started in a
# different order each round. For each program it sums, over each match from its start to the
# moment its play ends (before the hook saves its picture of the result), the CPU of all its
# threads (the kernel's nanosecond run-time counters, /proc/PID/task/*/schedstat: the 10 ms
# clock ticks of /proc/PID/stat are a tenth of a whole match's CPU) and its main thread's
# wake-ups (voluntary context switches: each is a wait of the event loop that ended; the hook's
# own 50 ms poll counts on all three). It prints each round, then the median and the range of
# the host's and the guest's CPU per second of play against the local program's, of each
# program's wake-ups per second, and of the machine's load.
#   bench/network_cpu.sh [build dir] [rounds] [matches a round]     (default: build, 5, 3)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
rounds="${2:-5}"
matches="${3:-3}"
program="$build/app/zoruka"
hook="$build/tests/e2e/libzoruka_network_hook.so"
for needed in "$program" "$hook"; do
  [ -e "$needed" ] || { echo "build the game and its tests first: $needed is missing"; exit 1; }
done

if [ -z "${ZORUKA_IN_XVFB:-}" ]; then
  exec env ZORUKA_IN_XVFB=1 xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$@"
fi

work="$(mktemp -d)"
pids=()
stop_all() {
  touch "$work"/round*/quit 2>/dev/null || true
  sleep 1
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop_all EXIT
data="$(dirname "$program")"

# The lower side plays with J K L ; and Enter; a local upper side with A S D F.
readonly LowerKeyboard='Human=2,74,75,76,186,2214' UpperKeyboard='Rival=2,65,83,68,70,2089'

make_machine() {  # make_machine <folder> <skill> [upper side's record]
  mkdir -p "$1/home/.config" "$1/run"
  chmod 700 "$1/run"
  cp "$program" "$1/zoruka"
  cp "$data"/*.wav "$data"/*.html "$1/" 2>/dev/null || true
  {
    printf '[Setup]\r\nSound=0\r\nSkill=%s\r\n%s\r\n' "$2" "$LowerKeyboard"
    [ -z "${3:-}" ] || printf '%s\r\n' "$3"
    printf '[Timer]\r\nTimer0=60,60,50,400,0,2371\r\nTimer1=60,60,50,400,0,2371\r\nTimer2=60,60,50,400,0,2371\r\n'
  } > "$1/zoruka.INI"
}

start() {  # start <folder> <role> <exchange folder> <port>; sets started_pid
  env HOME="$1/home" XDG_CONFIG_HOME="$1/home/.config" XDG_RUNTIME_DIR="$1/run" \
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LD_PRELOAD="$hook" \
    ZORUKA_HOOK_ROLE="$2" ZORUKA_HOOK_DIR="$3" ZORUKA_HOOK_PORT="$4" ZORUKA_HOOK_MATCHES="$matches" \
    "$1/zoruka" > "$3/$2.log" 2>&1 &
  started_pid=$!
  pids+=("$started_pid")
}

# usage <pid>: nanoseconds on the CPU summed over its threads, and its main thread's voluntary
# context switches.
usage() {
  local ns=0 task
  for task in /proc/"$1"/task/*; do
    ns=$((ns + $(cut -d' ' -f1 "$task/schedstat")))
  done
  echo "$ns $(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status") $(date +%s%N)"
}

# wait_for <log> <text> [count]: 0 once the log has the text that many times (once unless
# given), 1 after five minutes.
wait_for() {
  local deadline=$((SECONDS + 300)) seen
  while :; do
    seen="$(grep -c -- "$2" "$1" 2>/dev/null || true)"
    [ "${seen:-0}" -lt "${3:-1}" ] || return 0
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.02
  done
}

# measure <log> <pid> <result file>: sums, over the round's matches, the CPU, the main thread's
# wake-ups and the time from each match's start to the end of its play, and writes
# "cpu-share-% main-thread-wake-ups-per-second seconds-of-play".
measure() {
  local log="$1" pid="$2" out="$3" match start end ns=0 wakes=0 time=0
  for match in $(seq 1 "$matches"); do
    if ! wait_for "$log" "match started" "$match"; then
      echo "match $match did not start: $log" >&2
      return 1
    fi
    start="$(usage "$pid")"
    if ! wait_for "$log" "play ended" "$match"; then
      echo "match $match did not end: $log" >&2
      return 1
    fi
    end="$(usage "$pid")"
    read -r ns0 w0 t0 <<< "$start"
    read -r ns1 w1 t1 <<< "$end"
    ns=$((ns + ns1 - ns0))
    wakes=$((wakes + w1 - w0))
    time=$((time + t1 - t0))
  done
  awk -v c="$ns" -v w="$wakes" -v t="$time" \
    'BEGIN { printf "%.3f %.1f %.1f\n", 100 * c / t, w * 1e9 / t, t / 1e9 }' > "$out"
}

rows=()
echo "round  host: CPU %  wake/s   guest: CPU %  wake/s   local: CPU %  wake/s   host/local guest/local  load"
for round in $(seq 1 "$rounds"); do
  x="$work/round$round"
  mkdir -p "$x"
  make_machine "$x/host" 1
  make_machine "$x/guest" 0
  make_machine "$x/local" 1 "$UpperKeyboard"
  port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  # The guest waits for the host's code, so the order only moves who starts its X connection
  # and its first paint while another is busy.
  declare -A pid_of=()
  roles=(host guest local)
  for k in 0 1 2; do
    role="${roles[$(((k + round - 1) % 3))]}"
    start "$x/$role" "$role" "$x" "$port"
    pid_of[$role]=$started_pid
  done
  measurers=()
  for role in host guest local; do
    measure "$x/$role.log" "${pid_of[$role]}" "$x/$role.cpu" &
    measurers+=($!)
  done
  failed=0
  for m in "${measurers[@]}"; do wait "$m" || failed=1; done
  load="$(cut -d' ' -f1 /proc/loadavg)"
  touch "$x/quit"
  wait "${pid_of[host]}" "${pid_of[guest]}" "${pid_of[local]}" 2>/dev/null || true
  if [ "$failed" -ne 0 ]; then
    echo "round $round failed; the programs' logs:"
    tail -n 5 "$x"/*.log
    exit 1
  fi
  read -r hc hw _ < "$x/host.cpu"
  read -r gc gw _ < "$x/guest.cpu"
  read -r lc lw _ < "$x/local.cpu"
  line="$(awk -v h="$hc" -v g="$gc" -v l="$lc" 'BEGIN { printf "%.3f %.3f", h / l, g / l }')"
  rows+=("$line $hw $gw $lw $load")
  printf '%5d  %11s  %6s   %12s  %6s   %12s  %6s   %10s %11s  %4s\n' "$round" "$hc" "$hw" "$gc" \
    "$gw" "$lc" "$lw" ${line} "$load"
done
summary() {  # summary <column>: the median (the lower middle of an even count) and the range
  printf '%s\n' "${rows[@]}" | awk -v c="$1" '{ print $c }' | sort -g |
    awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
echo "median (range) of $rounds rounds of $matches matches: host $(summary 1) x, guest $(summary 2) x a local match"
echo "main-thread wake-ups per second: host $(summary 3), guest $(summary 4), local $(summary 5)"
echo "load average during the rounds: $(summary 6)"
