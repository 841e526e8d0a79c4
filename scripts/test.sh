#!/usr/bin/env bash
# Sets up and builds (see setup.sh), then runs every test: unit tests and scripted scenarios (ctest).
# Needs no display and no sound card (a virtual X display runs the windowed test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/took.sh
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# Under a virtual X display the windowed test opens a real window (and must); the rest stay offscreen.
export SILICONE_REAL_WINDOW=1
cd build
start=$SECONDS
rc=0
../scripts/xvfb.sh ctest --output-on-failure -j"$(nproc)" "$@" || rc=$?
took "normal suite" "$start"
exit "$rc"
