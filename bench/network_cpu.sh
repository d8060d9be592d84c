#!/usr/bin/env bash
# The CPU a network match costs against a match against the computer: three real programs at
# once on one virtual X server (a host and its guest on loopback, and a third playing the
# computer), each from a folder of its own with its own settings file, HOME and runtime
# folder, each lower side played by the network hook of the two-program check as a hasty
# keyboard player. For each program it measures, from the match's start to its result, the
# CPU it used (all its threads, from the kernel's run-time counters) per second of play and
# how often it woke (voluntary context switches); then the host's and the guest's CPU against
# the local program's, each round and their median.
#   bench/network_cpu.sh [build dir] [rounds]     (default: build, 5)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
rounds="${2:-5}"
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

make_machine() {  # make_machine <folder> <skill>
  mkdir -p "$1/home/.config" "$1/run"
  chmod 700 "$1/run"
  cp "$program" "$1/zoruka"
  cp "$data"/*.wav "$data"/*.html "$1/" 2>/dev/null || true
  printf '[Setup]\r\nSound=0\r\nSkill=%s\r\nHuman=2,74,75,76,186,2214\r\n[Timer]\r\nTimer0=60,60,50,400,0,2371\r\nTimer1=60,60,50,400,0,2371\r\nTimer2=60,60,50,400,0,2371\r\n' \
    "$2" > "$1/zoruka.INI"
}

start() {  # start <folder> <role> <exchange folder> <port>; sets started_pid
  env HOME="$1/home" XDG_CONFIG_HOME="$1/home/.config" XDG_RUNTIME_DIR="$1/run" \
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LD_PRELOAD="$hook" \
    ZORUKA_HOOK_ROLE="$2" ZORUKA_HOOK_DIR="$3" ZORUKA_HOOK_PORT="$4" \
    "$1/zoruka" > "$3/$2.log" 2>&1 &
  started_pid=$!
  pids+=("$started_pid")
}

# usage <pid>: nanoseconds on the CPU and voluntary context switches, summed over its threads.
usage() {
  local ns=0 wakes=0 task
  for task in /proc/"$1"/task/*; do
    ns=$((ns + $(cut -d' ' -f1 "$task/schedstat")))
    wakes=$((wakes + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")))
  done
  echo "$ns $wakes $(date +%s%N)"
}

# wait_for <log> <text>: 0 once the log has the text, 1 after five minutes.
wait_for() {
  local deadline=$((SECONDS + 300))
  until grep -q -- "$2" "$1" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.02
  done
}

# measure <log> <pid> <result file>: waits for the match to start and to end, and writes
# "cpu-share-% wake-ups-per-second seconds".
measure() {
  local log="$1" pid="$2" out="$3" start end
  if ! wait_for "$log" "match started"; then
    echo "no match started: $log" >&2
    return 1
  fi
  start="$(usage "$pid")"
  if ! wait_for "$log" "match over"; then
    echo "the match did not end: $log" >&2
    return 1
  fi
  end="$(usage "$pid")"
  read -r ns0 w0 t0 <<< "$start"
  read -r ns1 w1 t1 <<< "$end"
  awk -v c="$((ns1 - ns0))" -v w="$((w1 - w0))" -v t="$((t1 - t0))" \
    'BEGIN { printf "%.3f %.1f %.1f\n", 100 * c / t, w * 1e9 / t, t / 1e9 }' > "$out"
}

ratios=()
echo "round  host: CPU %  wake/s   guest: CPU %  wake/s   local: CPU %  wake/s   host/local guest/local"
for round in $(seq 1 "$rounds"); do
  x="$work/round$round"
  mkdir -p "$x"
  make_machine "$x/host" 1
  make_machine "$x/guest" 0
  make_machine "$x/local" 1
  port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  start "$x/host" host "$x" "$port"; host_pid=$started_pid
  start "$x/guest" guest "$x" "$port"; guest_pid=$started_pid
  start "$x/local" local "$x" "$port"; local_pid=$started_pid
  measure "$x/host.log" "$host_pid" "$x/host.cpu" &
  m1=$!
  measure "$x/guest.log" "$guest_pid" "$x/guest.cpu" &
  m2=$!
  measure "$x/local.log" "$local_pid" "$x/local.cpu" &
  m3=$!
  failed=0
  for m in "$m1" "$m2" "$m3"; do wait "$m" || failed=1; done
  touch "$x/quit"
  wait "$host_pid" "$guest_pid" "$local_pid" 2>/dev/null || true
  if [ "$failed" -ne 0 ]; then
    echo "round $round failed; the programs' logs:"
    tail -n 5 "$x"/*.log
    exit 1
  fi
  read -r hc hw _ < "$x/host.cpu"
  read -r gc gw _ < "$x/guest.cpu"
  read -r lc lw _ < "$x/local.cpu"
  line="$(awk -v h="$hc" -v g="$gc" -v l="$lc" 'BEGIN { printf "%.3f %.3f", h / l, g / l }')"
  ratios+=("$line")
  printf '%5d  %11s  %6s   %12s  %6s   %12s  %6s   %s\n' "$round" "$hc" "$hw" "$gc" "$gw" \
    "$lc" "$lw" "$line"
done
median() {  # median <column>: the middle ratio of the rounds, the lower one of an even count
  printf '%s\n' "${ratios[@]}" | awk -v c="$1" '{ print $c }' | sort -g |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
echo "median of $rounds rounds: host $(median 1) x, guest $(median 2) x a local match"
