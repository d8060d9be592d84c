#!/usr/bin/env bash
# Installs the build tree into a temporary folder with DESTDIR, checks the installed files and
# plays the installed program as an ordinary user (nobody, when run as root), twice, from a
# folder that user cannot write, on Qt's offscreen platform.
#   check_installed.sh <build tree> <match hook library> <with_null_sink.sh>
# KEEP=1 in the environment keeps the temporary folder to look at.
set -euo pipefail
BUILD="$1"
HOOK="$2"
WITH_SOUND="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/common.sh"
need desktop-file-validate appstreamcli file man setpriv sha256sum

WORK="$(mktemp -d -t zoruka-install.XXXXXX)"
trap 'chmod -R u+w "$WORK"; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
chmod 755 "$WORK"
ROOT="$WORK/root"
DESTDIR="$ROOT" cmake --install "$BUILD" --prefix /usr > "$WORK/install.log"
USR="$ROOT/usr"

echo "== the installed tree"
(cd "$USR" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) > "$WORK/tree.txt"
diff -u "$HERE/expected_tree.txt" "$WORK/tree.txt" || fail "the installed tree differs"
"$HERE/../net/check_module_needs.sh" "$USR/games/zoruka" "$USR/lib/games/zoruka/zoruka_internet.so" ||
  fail "the installed internet module cannot be loaded by the installed game"

echo "== desktop entry, metadata, icons and manual page"
desktop-file-validate "$USR/share/applications/zoruka.desktop" || fail "desktop entry"
# The component is named after the game and its desktop entry; it has no domain of its own to
# form a reverse-DNS name from.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$USR/share/metainfo/zoruka.metainfo.xml" || fail "AppStream metadata"
for icon in "$USR"/share/icons/hicolor/*/apps/zoruka.png; do
  side="$(basename "$(dirname "$(dirname "$icon")")")"
  file "$icon" | grep -q "PNG image data, ${side/x/ x }, 8-bit/color RGBA" ||
    fail "$icon is no $side PNG: $(file -b "$icon")"
done
warnings="$(MANWIDTH=80 man --warnings -l "$USR/share/man/man6/zoruka.6.gz" 2>&1 > "$WORK/man.txt")"
[ -z "$warnings" ] || fail "the manual page warns: $warnings"
grep -q -- "--version" "$WORK/man.txt" || fail "the manual page lacks its options"
grep -qx "  */usr/share/games/zoruka/" "$WORK/man.txt" ||
  fail "the manual page does not name the data folder of /usr"
"$USR/games/zoruka" --version | grep -qx "zoruka [0-9.]*" || fail "--version"
"$USR/games/zoruka" --help | grep -q "Usage: zoruka" || fail "--help"

echo "== what a software centre shows"
ENTRY="$USR/share/applications/zoruka.desktop"
METAINFO="$USR/share/metainfo/zoruka.metainfo.xml"
grep -qx "Exec=zoruka" "$ENTRY" || fail "the desktop entry does not start zoruka from the PATH"
# The keywords of one language ("" for the untranslated ones), one a line, sorted.
desktop_keywords() {
  local key="Keywords"
  if [ -n "$1" ]; then key="Keywords\[$1\]"; fi
  sed -n "s/^$key=//p" "$ENTRY" | tr ';' '\n' | sed '/^$/d' | LC_ALL=C sort
}
metainfo_keywords() {
  local attribute=""
  if [ -n "$1" ]; then attribute=" xml:lang=\"$1\""; fi
  sed -n "s|^ *<keyword$attribute>\(.*\)</keyword>\$|\1|p" "$METAINFO" | LC_ALL=C sort
}
for language in "" ja; do
  [ -n "$(desktop_keywords "$language")" ] || fail "the desktop entry has no keywords ($language)"
  diff -u <(desktop_keywords "$language") <(metainfo_keywords "$language") ||
    fail "the keywords of the desktop entry and the metadata differ ($language)"
done
grep -q "<launchable type=\"desktop-id\">zoruka.desktop</launchable>" "$METAINFO" ||
  fail "the metadata does not name the desktop entry"
grep -q "<binary>zoruka</binary>" "$METAINFO" || fail "the metadata does not name the program"
grep -q "<developer_name>.\+</developer_name>" "$METAINFO" || fail "the metadata names no developer"

echo "== installed outside /usr, to a prefix with a space in its name"
ELSEWHERE="$WORK/opt/zoruka games"
cmake --install "$BUILD" --prefix "$ELSEWHERE" > "$WORK/install-elsewhere.log"
desktop-file-validate "$ELSEWHERE/share/applications/zoruka.desktop" ||
  fail "the desktop entry of $ELSEWHERE"
grep -qxF "Exec=\"$ELSEWHERE/games/zoruka\"" "$ELSEWHERE/share/applications/zoruka.desktop" ||
  fail "the desktop entry of $ELSEWHERE does not start its program: $(grep Exec= \
    "$ELSEWHERE/share/applications/zoruka.desktop")"
zcat "$ELSEWHERE/share/man/man6/zoruka.6.gz" | grep -qxF ".I $ELSEWHERE/share/games/zoruka/" ||
  fail "the manual page of $ELSEWHERE does not name its data folder"

echo "== the installed game, played by an ordinary user"
# Settings an administrator shared in the system's configuration folder (the test's stand-in
# for /etc/xdg, the second of two in XDG_CONFIG_DIRS): the lower side played with the keyboard
# (the hook plays it), the upper one by the computer, quick timings at the first level, and a
# section of the club's own. A file beside the program, where shared settings once went, is
# passed over.
SYSTEM_CONFIG="$WORK/etc/xdg"
SHARED="$SYSTEM_CONFIG/zoruka/zoruka.INI"
mkdir -p "$(dirname "$SHARED")"
printf '[Setup]\r\nSkill=2\r\n' > "$USR/games/zoruka.INI"
cat > "$SHARED" <<'INI'
[Setup]
Human=2,74,75,76,186,2214
Rival=0,65,83,68,70,2087
[Timer]
Timer0=60,60,50,400,0,2371
[Club]
Name=Friday cards
INI
shared_sum="$(sha256sum < "$SHARED")"
chmod -R a+rX,a-w "$WORK/etc"
PLAYER_HOME="$WORK/player"
mkdir -p "$PLAYER_HOME" "$WORK/closed" "$WORK/tools"
# The player may not reach into the build tree (a clone in root's home): the hook and the sound
# server's script are copied to where the player can read them.
cp "$HOOK" "$WITH_SOUND" "$WORK/tools/"
HOOK="$WORK/tools/$(basename "$HOOK")"
WITH_SOUND="$WORK/tools/$(basename "$WITH_SOUND")"
chmod -R a+rX "$WORK/tools"
chmod -R a+rX "$ROOT"
# Neither the installed tree nor the working folder takes a file of the player's.
chmod -R a-w "$ROOT" "$WORK/closed"
if [ "$(id -u)" -eq 0 ]; then
  PLAYER=nobody
  chown nobody:nogroup "$PLAYER_HOME"
  as_player() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
else
  PLAYER="$(id -un)"
  as_player() { "$@"; }
fi
CONFIG="$PLAYER_HOME/config"
OWN="$CONFIG/zoruka/zoruka.INI"

# play RUN LOCALE: one run of the game under the locale, which picks Japanese or English. The
# hook is preloaded; a sanitizer build, which wants its runtime loaded first, is told not to
# mind.
play() {
  local run="$1"
  local locale="$2"
  (cd "$WORK/closed" &&
    as_player env HOME="$PLAYER_HOME" XDG_CONFIG_HOME="$CONFIG" QT_QPA_PLATFORM=offscreen \
      XDG_CONFIG_DIRS="$WORK/etc/none:$SYSTEM_CONFIG" \
      LANGUAGE= LC_ALL="$locale" \
      "$WITH_SOUND" env LD_PRELOAD="$HOOK" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
      "$USR/games/zoruka") > "$WORK/run$run.log" 2>&1 || {
    cat "$WORK/run$run.log"
    fail "run $run of the installed game failed"
  }
  cat "$WORK/run$run.log"
  grep -q "^hook: match over" "$WORK/run$run.log" || fail "run $run: no match was played"
  local title="ゾルカ ヘルプ"
  [[ "$locale" == en_* ]] && title="$(sed -n 's|.*<title>\(.*\)</title>.*|\1|p' \
    "$USR/share/games/zoruka/zoruka.en.html")"
  grep -qF "hook: help shown: $title" "$WORK/run$run.log" ||
    fail "run $run: no help window titled $title"
  ! grep -q "^hook: box:" "$WORK/run$run.log" || fail "run $run: a message box appeared"
  grep -q "^hook: audio outputs [1-9]" "$WORK/run$run.log" || fail "run $run: no sound output"
  grep -qxF "hook: sound module $(realpath "$USR/lib/games/zoruka/zoruka_sound.so")" \
    "$WORK/run$run.log" || fail "run $run: the installed sound module was not loaded"
}

# The level's tallies summed, after checking the record's check value.
played_matches() {
  local record
  record="$(tr -d '\r' < "$OWN" | sed -n 's/^Score0=//p')"
  IFS=, read -r win lose draw salt check <<< "$record"
  [ "$check" = "$(((win + lose + draw + salt) % 32749 + 1801))" ] ||
    fail "the score record $record fails its check"
  echo $((win + lose + draw))
}

play 1 ja_JP.UTF-8
[ -f "$OWN" ] || fail "no settings file in the player's configuration folder"
[ "$(stat -c %U "$OWN")" = "$PLAYER" ] || fail "the player's file is not the player's"
grep -q "^Name=Friday cards" "$OWN" || fail "the shared settings were not carried over"
[ "$(played_matches)" = 1 ] || fail "the first match is not in the scores"
play 2 en_US.UTF-8
[ "$(played_matches)" = 2 ] || fail "the first match's score did not survive the restart"
[ "$(sha256sum < "$SHARED")" = "$shared_sum" ] || fail "the shared settings changed"
[ -z "$(ls -A "$WORK/closed")" ] || fail "something was written into the working folder"
(cd "$USR" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) > "$WORK/tree-after.txt"
diff -u <( (cat "$HERE/expected_tree.txt" && echo games/zoruka.INI) | LC_ALL=C sort) "$WORK/tree-after.txt" ||
  fail "something was written into the installed tree"
echo "The installed game keeps the player's scores in $OWN"
