#!/usr/bin/env bash
# Installs what is missing (Debian 12 packages), then configures and builds.
# Idempotent: with everything present it only runs an incremental build.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth libopenal-dev libvorbis-dev
  libbullet-dev librecast-dev libsqlite3-dev libssl-dev nlohmann-json3-dev libfmt-dev libglm-dev libstb-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev fonts-dejavu-core pkg-config cmake g++ make sqlite3
  xdotool dpkg-dev)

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

BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-Release}
EXTRA=()
[ "${CI:-}" = "true" ] && EXTRA+=(-DSILICONE_WERROR=ON)
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${EXTRA[@]}" "$@" >/dev/null
else
  cmake -S . -B "$BUILD_DIR" "${EXTRA[@]}" "$@" >/dev/null
fi
# BUILD_TARGET builds one target and what it needs (play.sh: the game only); unset, everything.
cmake --build "$BUILD_DIR" -j"$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
