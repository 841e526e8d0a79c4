#!/usr/bin/env bash
# A real mouse rub in a real window: the game opens the restoring scene on the X display, xdotool
# presses on the bear's glowing belly hole and rubs it back and forth until the game logs it full,
# then clicks Next, and the next place must come up. Skips (77) without a display or xdotool, unless
# SILICONE_REAL_WINDOW is set (the test command), where that is a failure.
set -uo pipefail
game=$(realpath "$1")
source "$(dirname "$0")/../lib/real-window.sh"
real_window windowed-rub Restoring
wait_for "Restoring: stage 1, place 1" 20
xdotool windowraise "$wid"
sleep 0.5
# The belly hole is at about (190, 380) of the 360x640 window; two seconds of rubbing fill it.
xdotool mousemove --window "$wid" 190 380
sleep 0.2
xdotool mousedown 1
for _ in $(seq 100); do
  xdotool mousemove --window "$wid" 198 384
  sleep 0.04
  xdotool mousemove --window "$wid" 182 376
  sleep 0.04
  grep -q -F "Place filled: stage 1, damage 1" "$work/out.txt" && break
done
xdotool mouseup 1
sleep 0.5
# Next, at the bottom middle.
xdotool mousemove --window "$wid" 180 565
sleep 0.2
xdotool click 1
for _ in $(seq 100); do
  grep -q -F "Restoring: stage 1, place 2" "$work/out.txt" && break
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
fail=0
for want in "Place filled: stage 1, damage 1" "Restoring: stage 1, place 2"; do
  grep -q -F -- "$want" "$work/out.txt" || { echo "windowed-rub: expected a line containing: $want"; fail=1; }
done
grep -q -F "Fill the place to the top first" "$work/out.txt" && { echo "windowed-rub: Next was refused"; fail=1; }
if [ "$fail" != 0 ] || [ -n "${VERBOSE:-}" ]; then cat "$work/out.txt" | grep -v SaveData; fi
exit $fail
