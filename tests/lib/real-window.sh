# Sourced by the mouse-driven window tests: real_window NAME SCENE starts the game in a 360x640 window
# on the X display with that scene and sets $work (a scratch folder, removed at exit; one the test set
# already is kept, with the data directory in it, so that a second start resumes the first's progress),
# $pid (the game) and $wid (its window, found by the game's process id, never another test's window);
# wait_for TEXT SECONDS waits until the game's log shows TEXT.
# Skips (77) without a display or xdotool, unless SILICONE_REAL_WINDOW is set (the test command),
# where that is a failure.
need() {
  if [ -n "${SILICONE_REAL_WINDOW:-}" ]; then echo "$name: $1"; exit 1; fi
  echo "$name: skipped: $1"; exit 77
}
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
wait_for() {  # text, seconds
  for _ in $(seq 1 $(($2 * 10))); do
    grep -q -F -- "$1" "$work/out.txt" && return 0
    sleep 0.1
  done
  echo "$name: no line containing: $1"; cat "$work/out.txt"; exit 1
}
real_window() {  # name scene
  name=$1
  [ -n "${DISPLAY:-}" ] || need "no DISPLAY (run under scripts/xvfb.sh)"
  command -v xdotool >/dev/null || need "no xdotool"
  work=${work:-$(mktemp -d)}
  pid=
  trap cleanup EXIT
  SDL_VIDEODRIVER=x11 "$game" --scene "$2" --size 360x640 --log --data-dir "$work/data" >"$work/out.txt" 2>&1 &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --all --pid "$pid" --name "Silicone Shop" | head -n1)
  [ -n "$wid" ] || { echo "$name: no window appeared"; cat "$work/out.txt"; exit 1; }
}
