#!/usr/bin/env bash
# The main menu in a real window, driven with a real mouse and keyboard (xdotool under the X display):
# the settings gear, the sound switch off and on again, Escape to close the window; the level grid, its
# first card into level 1; the level scene's home button back to the menu.
# Skips (77) without a display or xdotool, unless SILICONE_REAL_WINDOW is set (the test command),
# where that is a failure.
set -uo pipefail
game=$(realpath "$1")
source "$(dirname "$0")/../lib/real-window.sh"
real_window windowed-menu MainMenu
click() {  # x y: a click at that point of the 360x640 window
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.4
}
wait_for "MainMenu: shown" 20
sleep 1.2  # the loading screen fades out
click 322 38  # the settings gear
click 180 315  # Sound
wait_for "Settings: sound off" 5
click 180 315
wait_for "Settings: sound on" 5
xdotool key --window "$wid" Escape
sleep 0.4
click 180 485  # Levels
wait_for "LevelGrid: open, 12 levels, 11 locked" 5
sleep 0.6
click 78 163  # the first card
wait_for "LevelGrid: play level 1 (Level_01)" 5
wait_for "LevelFlow: level 1 (Level_01), stage 1: feed the machine" 15
wait_for "LoadingUIE: Silicone_Mixing shows" 10  # the loading screen lets presses through
sleep 0.3
click 33 33  # home
n=$(grep -c -F "MainMenu: shown" "$work/out.txt")
for _ in $(seq 1 100); do
  n=$(grep -c -F "MainMenu: shown" "$work/out.txt")
  [ "$n" -ge 2 ] && break
  sleep 0.1
done
[ "$n" -ge 2 ] || { echo "windowed-menu: the home button did not bring the menu back"; cat "$work/out.txt"; exit 1; }
# Escape closed the settings window before the grid opened: the grid's first card took the click.
grep -q "\[error\]\|\[exception\]" "$work/out.txt" && { echo "windowed-menu: an error was logged"; cat "$work/out.txt"; exit 1; }
exit 0
