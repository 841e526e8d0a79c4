#!/usr/bin/env bash
# Stage 1 of level 1 in a real window, played with a real mouse (xdotool under the X display): the
# white lump into the machine, the red and yellow cubes, Next, and the knife dragged along its line
# with the button held. The game's log must show the stage mixed at 100 % and the knife's drag.
# Skips (77) without a display or xdotool, unless SILICONE_REAL_WINDOW is set (the test command),
# where that is a failure.
set -uo pipefail
game=$(realpath "$1")
source "$(dirname "$0")/../lib/real-window.sh"
real_window windowed-level Silicone_Mixing
click() {  # x y: a click at that point of the 360x640 window
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.3
}
wait_for() {  # text, seconds: until the log shows the text
  for _ in $(seq 1 $(($2 * 10))); do
    grep -q -F -- "$1" "$work/out.txt" && return 0
    sleep 0.1
  done
  echo "windowed-level: no line containing: $1"; cat "$work/out.txt"; exit 1
}
wait_for "LevelFlow: level 1 (Level_01), stage 1: feed the machine" 20
sleep 1
machine() { click 180 320; }
click 42 350  # the white lump on its board
machine
wait_for "LevelFlow: the lump is in" 15
sleep 0.5
click 129 434  # red
machine
sleep 2.5
click 180 434  # yellow
machine
sleep 6
click 285 588  # Next
wait_for "LevelFlow: stage 1 accuracy 1.000" 5
sleep 4  # the machine stops, the knife shows
# The knife's handle end, pressed and dragged to past the line's far end.
xdotool mousemove --window "$wid" 268 257
sleep 0.2
xdotool mousedown 1
sleep 0.2
for step in $(seq 1 16); do
  xdotool mousemove --window "$wid" $((268 - step * 14)) 259
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
wait_for "LevelFlow: stage 1 mixed, accuracy 1.000" 8
# The cut came from the knife, grabbed at the start of its line, not from a tap on the machine.
grep -q -F "Knife: grabbed at progress 0.00" "$work/out.txt" || { echo "windowed-level: the knife was not grabbed at its start"; cat "$work/out.txt"; exit 1; }
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
fail=0
for want in "Knife: grabbed at progress 0.00" "KnifeSystem: the knife reached the end of its line on machine 5"; do
  grep -q -F -- "$want" "$work/out.txt" || { echo "windowed-level: expected a line containing: $want"; fail=1; }
done
if [ "$fail" != 0 ] || [ -n "${VERBOSE:-}" ]; then cat "$work/out.txt"; fi
exit $fail
