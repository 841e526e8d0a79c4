#!/usr/bin/env bash
# Level 3, the catalogue's first level of two stages, played from a fresh data directory by taps, drags
# and rubs, with a quit in the middle of a place: the first session sets the progress at level 3
# through the progress facade (the setlevel command; levels are not chosen on screen yet), mixes,
# cuts and restores stage 1, mixes and cuts stage 2 and quits with its first place half full; the
# second session on the same directory mixes stage 2 again, finds that place half full, fills both of
# the stage's places and ends at the game-over hand-over. Each session's expected lines are in its script.
set -uo pipefail
game=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SCENARIO_DATA_DIR="$work/data"
bash "$here/run.sh" "$game" "$here/level-three/first.txt" || exit 1
bash "$here/run.sh" "$game" "$here/level-three/second.txt" || exit 1
