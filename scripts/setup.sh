#!/usr/bin/env bash
# Installs what is missing (Debian 12 packages), then configures and builds.
# Idempotent: with everything present it only runs an incremental build.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth libopenal-dev libvorbis-dev
  libbullet-dev librecast-dev libsqlite3-dev libssl-dev nlohmann-json3-dev libfmt-dev libglm-dev libstb-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev fonts-dejavu-core pkg-config cmake g++ make sqlite3
  xdotool dpkg-dev ccache lld)

# SETUP_LABEL names the build in the times printed ("sanitizer ").
source scripts/took.sh
LABEL=${SETUP_LABEL:-}
start=$SECONDS

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
took "${LABEL}install" "$start"
start=$SECONDS
# The build's time is printed however it ends.
trap 'took "${LABEL}build" "$start"' EXIT

BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-Release}
# Every build compiles as CI does (SILICONE_WERROR=OFF or SILICONE_UNITY=OFF in the environment turn
# one off): warnings fail it, and each module and test compiles in batches of sources, which takes about
# half the compiler time of one source at a time. Builds with the same flags share the compiler cache,
# so a developer's build fills it for CI on the same machine.
EXTRA=(-DSILICONE_WERROR="${SILICONE_WERROR:-ON}" -DSILICONE_UNITY="${SILICONE_UNITY:-ON}")
# Compiler cache (CCACHE_DIR, or ccache's own default, holds it). Paths inside the source tree are
# hashed relative to it, so a clone anywhere else on the machine reuses what another one compiled.
if command -v ccache >/dev/null; then
  EXTRA+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  # The build folder's own path stays out of the hash too (debug info then names the folder that
  # compiled the object first).
  export CCACHE_NOHASHDIR=1
  # This build's own hits and misses (the cache may be shared with other builds at the same time).
  mkdir -p "$BUILD_DIR"
  export CCACHE_STATSLOG=$(cd "$BUILD_DIR" && pwd)/ccache-stats.log
  rm -f "$CCACHE_STATSLOG"
fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${EXTRA[@]}" "$@" >/dev/null
else
  cmake -S . -B "$BUILD_DIR" "${EXTRA[@]}" "$@" >/dev/null
fi
# BUILD_TARGET builds one target and what it needs (play.sh: the game only); unset, everything.
cmake --build "$BUILD_DIR" -j"$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
if [ -n "${CCACHE_STATSLOG:-}" ] && [ -f "$CCACHE_STATSLOG" ]; then
  echo "ccache ($BUILD_DIR):"
  ccache --show-log-stats | sed -n '2,5p'
fi
