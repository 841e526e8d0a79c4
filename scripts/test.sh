#!/usr/bin/env bash
# Sets up and builds (see setup.sh), then runs every test: unit tests and scripted scenarios (ctest).
# Needs no display and no sound card (a virtual X display runs the windowed test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
cd build
# Under a virtual X display the windowed test opens a real window (and must); the rest stay offscreen.
export SILICONE_REAL_WINDOW=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" "$@"
