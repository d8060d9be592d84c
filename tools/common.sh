# Shared by tools/play and tools/test: installs what is missing and configures a build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# JOBS=N in the environment limits the parallel build and test jobs.
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

say() { printf '\033[1m==> %s\033[0m\n' "$*"; }

# Debian packages the build, the game and the tests need.
PACKAGES=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev libqt6svg6
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libgtest-dev googletest libbenchmark-dev
  libssl-dev libminiupnpc-dev libnatpmp-dev libnice-dev
  fonts-ipafont-gothic fonts-dejavu-core
  xvfb xauth x11-utils x11-apps openbox imagemagick pulseaudio pulseaudio-utils
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0 xdotool espeak-ng
  clang-format clang-tidy cppcheck git
  miniupnpd-nftables nftables tcpdump iproute2 python3 coturn
  desktop-file-utils appstream man-db file gzip dpkg-dev lintian
)

install_missing_packages() {
  local missing=()
  local pkg
  for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    say "All needed Debian packages are installed"
    return
  fi
  say "Installing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The options of build/, the tree tools/play and tools/test share: both configure it alike, so
# that neither rebuilds what the other built. A warning never stops tools/play, as it stops no
# user's build; each compile keeps the compiler's output beside its object, and tools/test
# fails on any warning kept there, also of objects tools/play compiled. ZORUKA_WERROR is named
# so that a build/ configured with it earlier drops it.
DEV_TREE_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORUKA_WERROR=OFF -DZORUKA_WARNING_RECORDS=ON
  -DZORUKA_BENCH=ON)

# configure_tree DIR [cmake options...]: configure DIR. The output goes to DIR/configure.log,
# shown only when the step fails.
configure_tree() {
  local dir="$1"
  shift
  say "Configuring $dir"
  mkdir -p "$ROOT/$dir"
  cmake -S "$ROOT" -B "$ROOT/$dir" "$@" > "$ROOT/$dir/configure.log" 2>&1 || {
    cat "$ROOT/$dir/configure.log"
    return 1
  }
}

# build_tree DIR [cmake options...]: configure and build everything in DIR.
build_tree() {
  configure_tree "$@"
  say "Building $1 with $JOBS jobs"
  cmake --build "$ROOT/$1" -j "$JOBS"
}

# build_game: what tools/play builds, the game alone, in build/ configured as tools/test
# configures it.
build_game() {
  configure_tree build "${DEV_TREE_OPTIONS[@]}"
  say "Building the game in build with $JOBS jobs"
  cmake --build "$ROOT/build" -j "$JOBS" --target zoruka
}

# build_debian_tree DIR [cmake options...]: configure and build DIR the way a Debian package is
# built: build type None and the compiler and linker flags of dpkg-buildflags, all hardening
# on.
build_debian_tree() {
  local dir="$1"
  shift
  local cflags ldflags
  cflags="$(cd "$ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) $(
    cd "$ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
  ldflags="$(cd "$ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
  build_tree "$dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$cflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" "$@"
}
