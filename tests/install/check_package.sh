#!/usr/bin/env bash
# Packs the build tree into a Debian package with CPack and checks it: the files it holds,
# its dependencies, and lintian with nothing at warning level or above.
#   check_package.sh <build tree>
set -euo pipefail
BUILD="$1"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/common.sh"
need cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian

WORK="$(mktemp -d -t zoruka-package.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

# Every time in the package is the time of the sources (tools/package gives the last commit's);
# without one given, the changelog's date stands for it.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  source_dir="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")"
  SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$source_dir/dist/changelog" -S Timestamp)"
fi
export SOURCE_DATE_EPOCH

# pack DIR: the package of the build tree, made in DIR.
pack() {
  mkdir -p "$1"
  cpack -G DEB -B "$1" --config "$BUILD/CPackConfig.cmake" > "$1/cpack.log" 2>&1 || {
    cat "$1/cpack.log"
    fail "cpack failed"
  }
  ls "$1"/zoruka_*.deb
}
PACKAGE="$(pack "$WORK/first")"
echo "== $(basename "$PACKAGE")"
[[ "$(basename "$PACKAGE")" =~ ^zoruka_[0-9.]+-[0-9]+_[a-z0-9]+\.deb$ ]] ||
  fail "the package's version has no Debian revision"

# The same tree packed again, a second later, gives the same bytes.
sleep 1
again="$(pack "$WORK/again")"
cmp "$PACKAGE" "$again" || {
  dpkg-deb -c "$PACKAGE" > "$WORK/first.txt"
  dpkg-deb -c "$again" > "$WORK/again.txt"
  diff -u "$WORK/first.txt" "$WORK/again.txt" || true
  fail "two packs of the same tree differ"
}

dpkg-deb -c "$PACKAGE" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort \
  > "$WORK/contents.txt"
diff -u "$HERE/expected_tree.txt" "$WORK/contents.txt" || fail "the package holds other files"
dpkg-deb -c "$PACKAGE" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' ||
  fail "files not owned by root"

depends="$(dpkg-deb -f "$PACKAGE" Depends)"
echo "Depends: $depends"
for needed in fonts-ipafont-gothic fonts-dejavu-core libqt6widgets6 libqt6multimedia6 libc6 \
  libssl3 libminiupnpc17 libnatpmp1 libnice10; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the package does not depend on $needed"
done
[ "$(dpkg-deb -f "$PACKAGE" Section)" = games ] || fail "the package is not in section games"
[ "$(dpkg-deb -f "$PACKAGE" Recommends)" = qt6-translations-l10n ] ||
  fail "the package does not recommend Qt's catalogues"

# The files that name the game's folders name those of the package's prefix, /usr.
dpkg-deb -x "$PACKAGE" "$WORK/contents"
zcat "$WORK/contents/usr/share/man/man6/zoruka.6.gz" | grep -qx '\.I /usr/share/games/zoruka/' ||
  fail "the manual page does not name /usr/share/games/zoruka/"
grep -qx 'Exec=zoruka' "$WORK/contents/usr/share/applications/zoruka.desktop" ||
  fail "the desktop entry does not start zoruka from the PATH"

# Tags below warning level are listed, not failed on.
status=0
lintian --display-info --pedantic --fail-on error,warning "$PACKAGE" > "$WORK/lintian.txt" 2>&1 ||
  status=$?
grep -v "^running with root privileges" "$WORK/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian found faults"
