#!/usr/bin/env bash
# Sets up and builds (see setup.sh), then runs every test: unit tests and scripted scenarios (ctest).
# Needs no display and no sound card.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
cd build
ctest --output-on-failure -j"$(nproc)" "$@"
