#!/usr/bin/env bash
# Builds the game's Debian package with CPack into build/ (or $BUILD_DIR) and checks it with lintian.
#   scripts/package.sh             -> build/silicone-shop_VERSION_ARCH.deb
# Install it with: sudo apt install ./build/silicone-shop_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-shlibdeps (dpkg-dev) finds the libraries the game links; lintian checks the package.
TOOLS=(dpkg-dev lintian)
missing=()
for p in "${TOOLS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "package: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
# The game and what the package holds beside it (media, icons, manual page); not the tests.
BUILD_TARGET=silicone-package-files scripts/setup.sh "$@"
rm -f "$BUILD_DIR"/silicone-shop_*.deb
(cd "$BUILD_DIR" && cpack -G DEB)
deb=$(ls "$BUILD_DIR"/silicone-shop_*.deb)
echo "package: $deb ($(du -h "$deb" | cut -f1))"
# Errors fail the run; warnings and the rest print. Explained overrides: none.
lintian --info --fail-on error "$deb"
