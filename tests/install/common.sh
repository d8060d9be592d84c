# Shared by the install and package checks.

fail() {
  echo "FAIL: $*"
  exit 1
}

# A tool that is missing skips the check (77), except in CI, where tools/common.sh has
# installed every one of them.
need() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null; then
      [ -n "${CI:-}" ] && fail "$tool is not installed"
      echo "$tool is not installed: skipped"
      exit 77
    fi
  done
}
