#!/usr/bin/env bash
# Packs the build tree into a Debian package with CPack and checks it: the files it holds,
# its dependencies, and lintian with nothing at warning level or above.
#   check_package.sh <build tree>
set -euo pipefail
BUILD="$1"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/common.sh"
need cpack dpkg-deb dpkg-shlibdeps lintian

WORK="$(mktemp -d -t zoruka-package.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cpack -G DEB -B "$WORK" --config "$BUILD/CPackConfig.cmake" > "$WORK/cpack.log" 2>&1 || {
  cat "$WORK/cpack.log"
  fail "cpack failed"
}
PACKAGE="$(ls "$WORK"/zoruka_*.deb)"
echo "== $(basename "$PACKAGE")"

dpkg-deb -c "$PACKAGE" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort \
  > "$WORK/contents.txt"
diff -u "$HERE/expected_tree.txt" "$WORK/contents.txt" || fail "the package holds other files"
dpkg-deb -c "$PACKAGE" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' ||
  fail "files not owned by root"

depends="$(dpkg-deb -f "$PACKAGE" Depends)"
echo "Depends: $depends"
for needed in fonts-ipafont-gothic fonts-dejavu-core libqt6widgets6 libqt6multimedia6 libc6; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the package does not depend on $needed"
done
[ "$(dpkg-deb -f "$PACKAGE" Section)" = games ] || fail "the package is not in section games"

# Tags below warning level are listed, not failed on.
status=0
lintian --display-info --pedantic --fail-on error,warning "$PACKAGE" > "$WORK/lintian.txt" 2>&1 ||
  status=$?
grep -v "^running with root privileges" "$WORK/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian found faults"
