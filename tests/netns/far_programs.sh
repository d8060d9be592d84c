# The two real programs of a match across the far link (netns_far_link in topology.sh), shared
# by the namespace test and the long run in bench/; sourced after topology.sh. Each program
# plays from a folder of its own with its own settings file, HOME and runtime folder, the
# network hook of the two-program check playing it as a hasty keyboard player, on one virtual
# X server of the caller's, which the programs in the nodes reach through its socket in /tmp.
#
#   far_programs_prepare <work folder> <zoruka executable> <network hook> <matches>
#   far_program_start host|guest           sets FAR_STARTED, the program's process id
#
# Each program's log is $FAR_EXCHANGE/<host|guest>.log; the files the hook reads (quit, hold)
# go in $FAR_EXCHANGE too.

far_programs_prepare() {
  FAR_WORK="$1"
  FAR_PROGRAM="$2"
  FAR_HOOK="$3"
  FAR_MATCHES="$4"
  FAR_EXCHANGE="$FAR_WORK/exchange"
  mkdir -p "$FAR_EXCHANGE"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1200x24 3> "$FAR_WORK/display" \
    > "$FAR_WORK/xvfb.log" 2>&1 &
  NETNS_PIDS+=("$!")
  netns_wait_for "$FAR_WORK/display" "[0-9]" 10 || { echo "FAIL: Xvfb did not start"; exit 1; }
  FAR_DISPLAY=":$(head -n 1 "$FAR_WORK/display")"
  local name skill
  for name in host guest; do
    # The host's level is the middle one; the guest's own level must count nothing.
    [ "$name" = host ] && skill=1 || skill=0
    local dir="$FAR_WORK/$name"
    mkdir -p "$dir/home/.config" "$dir/run"
    chmod 700 "$dir/run"
    cp "$FAR_PROGRAM" "$dir/zoruka"
    cp "$(dirname "$FAR_PROGRAM")"/*.wav "$(dirname "$FAR_PROGRAM")"/*.html "$dir/" 2> /dev/null || true
    printf '[Setup]\r\nSound=0\r\nSkill=%s\r\nHuman=2,74,75,76,186,2214\r\n[Timer]\r\nTimer0=60,60,50,400,0,2371\r\nTimer1=60,60,50,400,0,2371\r\nTimer2=60,60,50,400,0,2371\r\n' \
      "$skill" > "$dir/zoruka.INI"
  done
}

far_program_start() {
  local dir="$FAR_WORK/$1" node="$NETNS_FAR_HOST_NODE"
  [ "$1" = host ] || node="$NETNS_FAR_GUEST_NODE"
  netns_daemon "$node" "$FAR_EXCHANGE/$1.log" env HOME="$dir/home" \
    XDG_CONFIG_HOME="$dir/home/.config" XDG_RUNTIME_DIR="$dir/run" DISPLAY="$FAR_DISPLAY" \
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LD_PRELOAD="$FAR_HOOK" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    ZORUKA_HOOK_ROLE="$1" ZORUKA_HOOK_DIR="$FAR_EXCHANGE" ZORUKA_HOOK_PORT=40700 \
    ZORUKA_HOOK_ADDRESS="$NETNS_FAR_HOST" ZORUKA_HOOK_MATCHES="$FAR_MATCHES" \
    "$dir/zoruka" < /dev/null
  FAR_STARTED=$NETNS_STARTED
}

# far_scores <host|guest>: every tally line of its settings file.
far_scores() { grep -a '^Score' "$FAR_WORK/$1/zoruka.INI" | cut -d, -f1-3 || true; }
# far_score1 <host|guest>: won,lost,drawn at the host's level.
far_score1() { grep -a '^Score1=' "$FAR_WORK/$1/zoruka.INI" | cut -d= -f2 | cut -d, -f1-3; }
# far_tallies_mirrored: each file's tally at the host's level is the other's turned, and the
# guest's own levels counted nothing.
far_tallies_mirrored() {
  local hw hl hd gw gl gd
  IFS=, read -r hw hl hd <<< "$(far_score1 host)"
  IFS=, read -r gw gl gd <<< "$(far_score1 guest)"
  [ "${hw:-0}" = "${gl:-0}" ] && [ "${hl:-0}" = "${gw:-0}" ] && [ "${hd:-0}" = "${gd:-0}" ] &&
    [ -z "$(grep -a '^Score[02]=' "$FAR_WORK/guest/zoruka.INI" | cut -d= -f2 | cut -d, -f1-3 |
      grep -v '^0,0,0$')" ]
}
far_count() { grep -c -- "$2" "$FAR_EXCHANGE/$1.log" 2> /dev/null || true; }
far_last_status() {
  grep -a ' status: ' "$FAR_EXCHANGE/$1.log" | tail -n 1 | sed 's/^hook: [0-9]* status: //'
}
far_in_play() { case "$(far_last_status "$1")" in 対戦中*) return 0 ;; *) return 1 ;; esac; }
# far_wait_in_play <seconds>: 0 once both boards play.
far_wait_in_play() {
  local deadline=$((SECONDS + $1))
  until far_in_play host && far_in_play guest; do
    [ $SECONDS -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
far_now_ms() { echo $(($(date +%s%N) / 1000000)); }
