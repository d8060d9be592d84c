#!/usr/bin/env bash
# The one-copy check of a settings file never trusts a folder another user can write to.
# The game runs as one user while another user has been at the shared temporary folder
# first: that user made the player's fallback runtime folder (tmp/runtime-NAME) and, in the
# temporary folder, the lock and the socket a copy on the player's settings file would use.
# In every case the player's game plays, never says the game is already open and never
# connects to the other user's socket. Where the player has a private runtime folder, the
# check still works: a second copy on the same file is refused.
#   one_copy_private_runtime.sh <zoruka executable>
# Needs root, to run the game and the other user under two unused user ids; exits 77
# (skipped), saying so, otherwise.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: running the game as two other users needs root (CI runs as root)"
  exit 77
fi
# The system's own tools: the other users cannot enter root's home, where a python3 found
# first on the PATH may live.
for tool in setpriv python3 sha256sum; do
  if ! PATH=/usr/sbin:/usr/bin:/sbin:/bin command -v "$tool" > /dev/null; then
    echo "SKIPPED: $tool is not installed"
    exit 77
  fi
done
python="$(PATH=/usr/bin:/bin command -v python3)"
program="$1"

# Two user ids that no account has.
unused_uid() {
  local uid="$1"
  while getent passwd "$uid" > /dev/null || getent group "$uid" > /dev/null; do
    uid=$((uid + 1))
  done
  echo "$uid"
}
player="$(unused_uid 61000)"
other="$(unused_uid $((player + 1)))"
as() {
  local uid="$1"
  shift
  setpriv --reuid="$uid" --regid="$uid" --clear-groups "$@"
}
# The name Qt gives the fallback runtime folder: the user's name, empty without an account.
name="$(getent passwd "$player" | cut -d: -f1 || true)"

work="$(mktemp -d)"
chmod 755 "$work"
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do
    kill -KILL "$pid" 2> /dev/null || true
  done
  wait 2> /dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {
  if "${@:2}"; then
    echo "ok   $1"
  else
    echo "FAIL $1"
    failures=$((failures + 1))
  fi
}

# One case: a shared temporary folder as /tmp is, the player's copy of the game in a folder
# of the player's own (its settings file beside it) and a home of its own.
prepare() {
  local case="$1"
  mkdir -p "$work/$case/tmp" "$work/$case/player/home"
  chmod 1777 "$work/$case/tmp"
  cp "$program" "$work/$case/player/zoruka"
  chown -R "$player:$player" "$work/$case/player"
  chmod 700 "$work/$case/player"
}

# The other user's lock and socket where a copy on the case's settings file looked for them
# in the temporary folder; each connection to the socket is written down in a folder of the
# other user's.
lay_trap() {
  local case="$1"
  local file="$work/$case/player/zoruka.INI"
  local stem
  stem="$work/$case/tmp/zoruka-$(printf '%s' "$file" | sha256sum | cut -c1-32)"
  # An empty lock of another user's is one no stale check can take away.
  as "$other" touch "$stem.lock"
  as "$other" mkdir "$work/$case/tmp/others"
  # Not through as(): the process number is the listener's own, for the clean-up.
  setpriv --reuid="$other" --regid="$other" --clear-groups "$python" -c '
import os, socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
os.chmod(sys.argv[1], 0o777)
server.listen(8)
print("listening", flush=True)
while True:
    peer, _ = server.accept()
    with open(sys.argv[2], "a") as log:
        log.write("connected\n")
    peer.close()
' "$stem.socket" "$work/$case/tmp/others/connections.log" > "$work/$case/trap.out" 2>&1 &
  started+=("$!")
  for _ in $(seq 50); do
    grep -q listening "$work/$case/trap.out" 2> /dev/null && return
    sleep 0.1
  done
  echo "the other user's socket did not listen"
  exit 1
}

# Starts the player's game of a case with the runtime folder given (empty: unset); its
# process number goes to the variable named last, what it says to <name>.err.
start() {
  local case="$1" runtime="$2" name="$3"
  local environment=(HOME="$work/$case/player/home" XDG_CONFIG_HOME="$work/$case/player/home/.config"
    XDG_CACHE_HOME="$work/$case/player/home/.cache" TMPDIR="$work/$case/tmp"
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8)
  if [ -n "$runtime" ]; then
    environment+=(XDG_RUNTIME_DIR="$runtime")
  fi
  (cd "$work/$case/player" && exec env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY \
    "${environment[@]}" setpriv --reuid="$player" --regid="$player" --clear-groups \
    "$work/$case/player/zoruka") > /dev/null 2> "$work/$case/$name.err" &
  printf -v "$4" '%s' "$!"
  started+=("$!")
}

plays() {
  local case="$1" name="$2" pid="$3"
  kill -0 "$pid" 2> /dev/null && ! grep -q "already open" "$work/$case/$name.err"
}
refused() {
  grep -q "already open" "$work/$1/$2.err"
}
no_connection() {
  [ ! -s "$work/$1/tmp/others/connections.log" ] && ! grep -q Error "$work/$1/trap.out"
}

# 1: the other user made the fallback runtime folder, open to all, and laid the trap.
prepare open_fallback
as "$other" mkdir -m 777 "$work/open_fallback/tmp/runtime-$name"
lay_trap open_fallback
start open_fallback "" first open_fallback_pid

# 2: the runtime folder named is the other user's, and so is the fallback, shut to the player.
prepare others_folders
as "$other" mkdir -m 777 "$work/others_folders/tmp/theirs"
as "$other" mkdir -m 700 "$work/others_folders/tmp/runtime-$name"
lay_trap others_folders
start others_folders "$work/others_folders/tmp/theirs" first others_folders_pid

# 3: nobody made the fallback: the game makes it, the player's own, and the check works in it.
prepare own_fallback
start own_fallback "" first own_fallback_pid

# Waits up to 10 s for what a copy says to match.
says() {
  local tries=0
  while ! grep -q "$2" "$1" 2> /dev/null && [ "$tries" -lt 50 ]; do
    sleep 0.2
    tries=$((tries + 1))
  done
  grep -q "$2" "$1" 2> /dev/null
}
has_lock() {
  compgen -G "$1/zoruka-*.lock" > /dev/null
}
fallback="$work/own_fallback/tmp/runtime-$name"
for _ in $(seq 50); do
  has_lock "$fallback" && break
  sleep 0.2
done
for case in open_fallback others_folders; do
  says "$work/$case/first.err" "already open\\|is not looked for" || true
  check "$case: the game says it looks for no other copy" \
    grep -q "is not looked for" "$work/$case/first.err"
  grep -q "already open" "$work/$case/first.err" || sleep 1
  pid_variable="${case}_pid"
  check "$case: and plays" plays "$case" first "${!pid_variable}"
  check "$case: it never reached the other user's socket" no_connection "$case"
done

check "own_fallback: the game plays" plays own_fallback first "$own_fallback_pid"
check "own_fallback: in a runtime folder of the player's own, mode 700" \
  test "$(stat -c '%u %a' "$fallback" 2> /dev/null)" = "$player 700"
check "own_fallback: with its lock in it" has_lock "$fallback"
start own_fallback "" second second_pid
says "$work/own_fallback/second.err" "already open" || true
check "own_fallback: a second copy on the same file is refused" refused own_fallback second

if [ "$failures" -ne 0 ]; then
  for case in open_fallback others_folders own_fallback; do
    echo "--- $case"
    cat "$work/$case"/*.err 2> /dev/null || true
  done
  echo "$failures checks failed"
  exit 1
fi
echo "all checks passed"
