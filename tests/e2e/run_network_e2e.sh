#!/usr/bin/env bash
# Two real programs play each other over loopback on one virtual X server, each from a folder
# of its own with its own settings file, HOME and runtime folder, the network hook playing each
# as a hasty keyboard player:
#   1. a whole match to its result: both boards saved and compared, and each file's tally at
#      the host's level one higher;
#   2. the guest killed in the middle of a match: the host waits for it to come back through the
#      longest interruption (30 s), then tells its player within 4 s more, no tally;
#   3. the host stopped past the longest interruption a match waits out (30 s): the guest's
#      notice, then the host's within the longest interruption after it goes on, no crash, no
#      tally;
#   4. the same program in a match against the computer, for the CPU comparison;
#   5. internet play opened with a line that is no invitation (nothing is sent for it): the
#      libraries of internet play are loaded then, and not before.
#   run_network_e2e.sh <zoruka executable> <network hook> <network_shots> <output folder>
# Exits 77 (skipped) when there is no virtual X server to run on.
set -uo pipefail
program="$1"
hook="$2"
shots_check="$3"
out="$4"

if [ -z "${ZORUKA_IN_XVFB:-}" ]; then
  if ! command -v Xvfb > /dev/null; then
    echo "Xvfb is not installed: the two-program check is skipped"
    exit 77
  fi
  exec env ZORUKA_IN_XVFB=1 "$(dirname "$0")/../support/on_own_display.sh" "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$@"
fi

failures=0
check() {  # check <condition result 0/1> <what>
  if [ "$1" -eq 0 ]; then echo "ok  : $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}

rm -rf "$out"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'touch "$work"/x*/quit 2>/dev/null || true; sleep 1; kill -CONT $(jobs -p) 2>/dev/null || true; kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
data="$(dirname "$program")"

# A folder per machine: the program, its sounds and help beside it, its own settings file.
make_machine() {  # make_machine <name> <skill>
  local dir="$work/$1"
  mkdir -p "$dir/home/.config" "$dir/run"
  chmod 700 "$dir/run"
  cp "$program" "$dir/zoruka"
  cp "$data"/*.wav "$data"/*.html "$data"/zoruka_internet.so "$dir/" 2>/dev/null || true
  # The lower side at the keyboard (J, K, L and ;), quick timings at every level, no sound
  # (there is no sound server here).
  printf '[Setup]\r\nSound=0\r\nSkill=%s\r\nHuman=2,74,75,76,186,2214\r\n[Timer]\r\nTimer0=60,60,50,400,0,2371\r\nTimer1=60,60,50,400,0,2371\r\nTimer2=60,60,50,400,0,2371\r\n' \
    "$2" > "$dir/zoruka.INI"
}
make_machine host 1
make_machine guest 0

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

start() {  # start <machine> <role> <exchange folder>; sets started_pid
  local dir="$work/$1"
  env HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_RUNTIME_DIR="$dir/run" \
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LD_PRELOAD="$hook" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    ZORUKA_HOOK_ROLE="$2" ZORUKA_HOOK_DIR="$3" ZORUKA_HOOK_PORT="$port" \
    "$dir/zoruka" > "$3/$1.log" 2>&1 &
  started_pid=$!
}

wait_for() {  # wait_for <log> <text> <seconds>: 0 once the log has the text
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

scores() { grep -a '^Score' "$work/$1/zoruka.INI" | cut -d, -f1-3 || true; }

# The libraries of internet play a running program has mapped: none until a player opens it.
internet_libraries() {  # internet_libraries <pid>
  [ -r "/proc/$1/maps" ] || { echo "(the maps of $1 cannot be read)"; return; }
  grep -oE '/lib(ssl|crypto|miniupnpc|natpmp|nice)\.so[^ ]*' "/proc/$1/maps" | sort -u | tr '\n' ' '
}

echo "== 1. a whole match"
x="$work/x1"; mkdir -p "$x"
start host host "$x"; host_pid=$started_pid
start guest guest "$x"; guest_pid=$started_pid
wait_for "$x/host.log" "match over" 240 && wait_for "$x/guest.log" "match over" 10
check $? "both programs play the match to its result"
mapped="$(internet_libraries "$host_pid")$(internet_libraries "$guest_pid")"
[ -z "$mapped" ]
check $? "neither program of a match on the local network has loaded a library of internet play${mapped:+: $mapped}"
# Boxes are looked for before the programs quit: a guest whose host quits first is rightly told
# that the host has left.
sleep 1
grep -q 'box:' "$x/host.log" "$x/guest.log" && status=1 || status=0
check $status "no message box on either machine"
touch "$x/quit"
wait "$host_pid"; host_status=$?
wait "$guest_pid"; guest_status=$?
check $((host_status + guest_status)) "both programs end cleanly"
cp "$x"/*.png "$x"/*.log "$out/" 2>/dev/null || true
"$shots_check" "$x/host-result.png" "$x/guest-result.png"
check $? "the two boards are each other's, turned"
host_score="$(grep -a '^Score1=' "$work/host/zoruka.INI" | cut -d= -f2 | cut -d, -f1-3)"
guest_score="$(grep -a '^Score1=' "$work/guest/zoruka.INI" | cut -d= -f2 | cut -d, -f1-3)"
echo "     host Score1 $host_score, guest Score1 $guest_score (won, lost, drawn at the host's level)"
IFS=, read -r hw hl hd <<< "${host_score:-0,0,0}"
IFS=, read -r gw gl gd <<< "${guest_score:-0,0,0}"
[ $((hw + hl + hd)) -eq 1 ] && [ "$hw" = "$gl" ] && [ "$hl" = "$gw" ] && [ "$hd" = "$gd" ]
check $? "each file counts the one match at the host's level, as its own side saw it"
[ -z "$(grep -a '^Score[02]=' "$work/guest/zoruka.INI" | cut -d= -f2 | cut -d, -f1-3 | grep -v '^0,0,0$')" ]
check $? "the guest's own level counted nothing"
cpu_share() {  # cpu_share <log>: the CPU the program used during the match, in % of one core
  awk '/match started/ {s = $2} /cpu:/ && !c0 {c0 = $4; next} /match over/ {e = $2} /cpu:/ && c0 {c1 = $4}
       END { if (e > s) printf "%.2f", (c1 - c0) * 1000 / (e - s); else print 0 }' "$1"
}
host_cpu="$(cpu_share "$x/host.log")"
guest_cpu="$(cpu_share "$x/guest.log")"

echo "== 2. the guest killed in the middle of a match"
x="$work/x2"; mkdir -p "$x"
before_host="$(scores host)"; before_guest="$(scores guest)"
start host host "$x"; host_pid=$started_pid
start guest guest "$x"; guest_pid=$started_pid
wait_for "$x/host.log" "match started" 60 && wait_for "$x/guest.log" "match started" 10
check $? "a second match starts"
sleep 1
kill -9 "$guest_pid"
killed_at=$(date +%s%N)
# A guest whose connection breaks in a match may come back to it: the host waits for it.
wait_for "$x/host.log" "box: 相手との接続が切れました" 40
noticed=$?
noticed_ms=$(( ($(date +%s%N) - killed_at) / 1000000 ))
echo "     the host's notice came ${noticed_ms} ms after the kill"
[ $noticed -eq 0 ] && [ $noticed_ms -ge 29000 ] && [ $noticed_ms -lt 34000 ]
check $? "the host waits out the longest interruption, then tells its player within 4 s"
touch "$x/quit"
wait "$host_pid"; check $? "the host ends cleanly"
wait "$guest_pid" 2>/dev/null || true
[ "$(scores host)" = "$before_host" ] && [ "$(scores guest)" = "$before_guest" ]
check $? "no tally changed"
cp "$x/host.log" "$out/kill-host.log"

echo "== 3. the host stopped past the longest interruption"
x="$work/x3"; mkdir -p "$x"
start host host "$x"; host_pid=$started_pid
start guest guest "$x"; guest_pid=$started_pid
wait_for "$x/host.log" "match started" 60 && wait_for "$x/guest.log" "match started" 10
check $? "a third match starts"
sleep 1
kill -STOP "$host_pid"
# A match stands still through a silence of up to 30 s before it is lost.
wait_for "$x/guest.log" "box: 相手との接続が切れました" 40
check $? "the guest tells its player while the host stands still"
sleep 2
kill -CONT "$host_pid"
# What the guest sent before it gave up still waits in the host's sockets, so the host hears it
# as if just now and waits for the guest to come back, through the longest interruption.
wait_for "$x/host.log" "box: 相手との接続が切れました" 40
check $? "the host tells its player once it goes on"
sleep 1
kill -0 "$host_pid" 2> /dev/null && kill -0 "$guest_pid" 2> /dev/null
check $? "neither program crashed"
touch "$x/quit"
wait "$host_pid"; host_status=$?
wait "$guest_pid"; guest_status=$?
check $((host_status + guest_status)) "both programs end cleanly"
[ "$(scores host)" = "$before_host" ] && [ "$(scores guest)" = "$before_guest" ]
check $? "no tally changed"
cp "$x/host.log" "$out/stop-host.log"; cp "$x/guest.log" "$out/stop-guest.log"

echo "== 4. a match against the computer, for the CPU comparison"
x="$work/x4"; mkdir -p "$x"
start host local "$x"; local_pid=$started_pid
wait_for "$x/host.log" "match over" 240
check $? "the local match ends"
touch "$x/quit"
wait "$local_pid" || true
local_cpu="$(cpu_share "$x/host.log")"
echo "     CPU during play, % of one core: host $host_cpu, guest $guest_cpu, against the computer $local_cpu"
cp "$x/host.log" "$out/local.log"

echo "== 5. internet play opened with a line that is no invitation"
x="$work/x5"; mkdir -p "$x"
start guest invitation "$x"; opened_pid=$started_pid
wait_for "$x/guest.log" "invitation status: " 60
check $? "the invitation's dialog tells why the line will not do: $(sed -n 's/.*invitation status: //p' "$x/guest.log")"
wait "$opened_pid"
check $? "the program ends cleanly"
mapped="$(sed -n 's/.*internet libraries: //p' "$x/guest.log" | tr '\n' '/')"
[ "$mapped" = "none/libssl libcrypto libminiupnpc libnatpmp libnice/" ]
check $? "the libraries of internet play are loaded as the player opens it, not before (before/after: $mapped)"
cp "$x/guest.log" "$out/invitation.log"

echo "$failures failed"
[ "$failures" -eq 0 ]
