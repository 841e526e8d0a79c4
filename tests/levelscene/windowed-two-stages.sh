#!/usr/bin/env bash
# Level 3 (two stages) in a real window with a real mouse (xdotool under the X display), with a quit in
# the middle of a place: a headless run of the game puts the fresh data directory's progress at level 3
# through the progress facade (setlevel; levels are not chosen on screen yet); the first window mixes,
# cuts and restores stage 1, mixes and cuts stage 2, rubs its first place part way and, the button still
# down, is ended (SIGTERM, as a desktop ends it: the game saves and exits); the second window on the same data directory mixes
# stage 2 again, resumes that place part full, fills it and the stage's second place and ends at the
# game-over hand-over. Skips (77) without a display or xdotool, unless SILICONE_REAL_WINDOW is set.
set -uo pipefail
game=$(realpath "$1")
source "$(dirname "$0")/../lib/real-window.sh"
work=$(mktemp -d)
printf 'wait 2\nsetpref TutorialDone 1\nsetlevel 3\nquit\n' > "$work/prepare.txt"
SDL_VIDEODRIVER=offscreen "$game" --headless --script "$work/prepare.txt" --data-dir "$work/data" > "$work/prepare.out" 2>&1 \
  || { echo "windowed-two-stages: the data directory was not prepared"; cat "$work/prepare.out"; rm -rf "$work"; exit 1; }
click() {  # x y: a click at that point of the 360x640 window
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.3
}
mix_and_cut() {  # stage: the lump, two of the first colour, one of the second, Next, the knife
  click 42 350
  click 180 320
  wait_for "LevelFlow: the lump is in" 15
  sleep 0.5
  click 129 434; click 180 320; sleep 2.5
  click 129 434; click 180 320; sleep 2.5
  click 180 434; click 180 320; sleep 6
  click 285 588
  wait_for "LevelFlow: stage $1 accuracy" 5
  sleep 4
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
  wait_for "LevelFlow: stage $1: restore the toy" 8
  sleep 1  # the bear turns the place toward the camera
}
rub() {  # x y strokes [text [hold]]: press on the point and rub around it (0.08 s a stroke) until the log
        # shows the text; with hold the button stays down
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  for _ in $(seq 1 "$3"); do
    xdotool mousemove --window "$wid" $(($1 + 7)) $(($2 + 4))
    sleep 0.04
    xdotool mousemove --window "$wid" $(($1 - 7)) $(($2 - 4))
    sleep 0.04
    [ -n "${4:-}" ] && grep -q -F -- "$4" "$work/out.txt" && break
  done
  [ -n "${5:-}" ] && return
  xdotool mouseup 1
  sleep 0.5
}
next() { click 180 565; }

real_window windowed-two-stages Silicone_Mixing
wait_for "LevelFlow: level 3 (Level_03), stage 1: feed the machine" 20
xdotool windowraise "$wid"
sleep 1
mix_and_cut 1
rub 180 395 75 "Place filled: stage 1, damage 1"
next
wait_for "LevelFlow: stage 1 restored; stage 2: feed the machine" 5
sleep 1.5
mix_and_cut 2
# Ended with the button still down in the middle of the rub.
rub 185 373 10 "" hold
kill -TERM "$pid"
wait "$pid" 2>/dev/null
pid=
xdotool mouseup 1
mv "$work/out.txt" "$work/first.txt"
grep -q -F "Place filled: stage 2" "$work/first.txt" && { echo "windowed-two-stages: the place filled before the quit"; exit 1; }

real_window windowed-two-stages Silicone_Mixing
wait_for "LevelFlow: level 3 (Level_03), stage 2: feed the machine" 20
xdotool windowraise "$wid"
sleep 1
mix_and_cut 2
wait_for "Restoring: stage 2, place 1, filled" 2
rub 185 373 75 "Place filled: stage 2, damage 1"
next
wait_for "Restoring: stage 2, place 2" 5
sleep 1
rub 177 216 75 "Place filled: stage 2, damage 2"
next
wait_for "LevelFlow: level 3 restored: game over" 5
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
grep -h -F "Restoring: stage 2, place 1" "$work/first.txt" "$work/out.txt"
if grep -q -F "Fill the place to the top first" "$work/first.txt" "$work/out.txt"; then
  echo "windowed-two-stages: Next was refused"; exit 1
fi
exit 0
