#!/usr/bin/env bash
# Sets up and builds the game alone (see setup.sh; the test command builds the rest), then starts it
# in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TARGET=silicone-shop scripts/setup.sh
exec build/silicone-shop "$@"
