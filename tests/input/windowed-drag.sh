#!/usr/bin/env bash
# A real mouse drag in a real window: the game opens the touch-drag scene on the X display, xdotool
# presses on the cube, moves and releases, and the game's log must show the grab, the moves and the
# release somewhere else than the cube started. Skips (77) without a display or xdotool, unless
# SILICONE_REAL_WINDOW is set (the test command), where that is a failure.
set -uo pipefail
game=$(realpath "$1")
source "$(dirname "$0")/../lib/real-window.sh"
real_window windowed-drag TouchDragTest
# The scene is up once its testers say so; another test's window must not lie over ours.
wait_for "Drag: Toy ready" 20
xdotool windowraise "$wid"
sleep 0.5
# The cube stands at about (124, 295) of the 360x640 window.
xdotool mousemove --window "$wid" 124 295
sleep 0.2
xdotool mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$wid" $((124 + step * 16)) $((295 + step * 10))
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
# A busy machine may be slow to draw the frames that take the events: wait for the release.
for _ in $(seq 100); do
  grep -q -F "Drag: released Toy at" "$work/out.txt" && break
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
fail=0
for want in "Drag: grabbed Toy" "Drag: Toy moving" "Drag: released Toy at"; do
  grep -q -F -- "$want" "$work/out.txt" || { echo "windowed-drag: expected a line containing: $want"; fail=1; }
done
# Let go where the mouse left it: to the right of and nearer the camera than (-0.80, *, 0.50).
released=$(sed -n 's/.*Drag: released Toy at (\([-0-9.]*\), [-0-9.]*, \([-0-9.]*\)).*/\1 \2/p' "$work/out.txt" | head -n1)
if [ -n "$released" ]; then
  read -r x z <<<"$released"
  awk -v x="$x" -v z="$z" 'BEGIN { exit !(x > 0.0 && z < 0.0) }' ||
    { echo "windowed-drag: released at x=$x z=$z, expected x > 0 and z < 0"; fail=1; }
fi
if [ "$fail" != 0 ] || [ -n "${VERBOSE:-}" ]; then cat "$work/out.txt"; fi
exit $fail
