#!/usr/bin/env bash
# Sets up and builds (see setup.sh), then starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/silicone-shop "$@"
