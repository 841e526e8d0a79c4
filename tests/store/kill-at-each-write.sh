#!/usr/bin/env bash
# The game is killed (SIGKILL) just before each write or sync call on its store files while it saves
# generations of three values set together; every time the store reopens without damage and holds one
# whole generation (or none yet), never a mix.
set -uo pipefail
# Under AddressSanitizer the preloaded shim comes before the sanitizer's runtime, which it then allows.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
game=$(realpath "$1")
shim=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
{
  for g in 1 2 3 4 5; do
    printf 'setpref Gen %s\nsetpref CheckA %s\nsetpref CheckB %s\nwait 2\n' "$g" "$g" "$g"
  done
  echo quit
} > "$work/gens.txt"
printf 'store\n' > "$work/store.txt"

SHIM_MATCH=prefs.sqlite SHIM_COUNT_FILE="$work/count" LD_PRELOAD="$shim" \
  "$game" --headless --seed 1 --data-dir "$work/data" --script "$work/gens.txt" > "$work/out.txt" 2>&1
calls=$(cat "$work/count" 2>/dev/null || echo 0)
if [ "$calls" -lt 10 ]; then echo "only $calls write and sync calls seen on the store"; cat "$work/out.txt"; exit 1; fi
"$game" --headless --data-dir "$work/data" --script "$work/store.txt" > "$work/out.txt" 2>&1
grep -q -F '"CheckA":5,"CheckB":5' "$work/out.txt" || { echo "the uninterrupted run did not save its last generation"; cat "$work/out.txt"; exit 1; }

# The background flushes coalesce changes by timing, so a run makes about as many calls, not exactly.
seen=""
kills=0
for k in $(seq 1 "$calls"); do
  rm -rf "$work/data"
  status=$( (SHIM_MATCH=prefs.sqlite SHIM_KILL_AT=$k LD_PRELOAD="$shim" \
    "$game" --headless --seed 1 --data-dir "$work/data" --script "$work/gens.txt" > "$work/out.txt" 2>&1; echo $?) 2>/dev/null)
  case $status in
    137) kills=$((kills + 1)) ;;
    0) ;;  # this run made fewer calls
    *) echo "call $k: status $status, expected a kill"; grep -v "^{" "$work/out.txt" | tail -n 5; fail=1; continue ;;
  esac
  "$game" --headless --data-dir "$work/data" --script "$work/store.txt" > "$work/out.txt" 2>&1
  status=$?
  a=$(grep -o '"CheckA":[0-9]*' "$work/out.txt" | cut -d: -f2)
  b=$(grep -o '"CheckB":[0-9]*' "$work/out.txt" | cut -d: -f2)
  g=$(grep -o '"Gen":[0-9]*' "$work/out.txt" | cut -d: -f2)
  if [ "$status" != 0 ] || grep -q -F -e "[warning] Preferences" -e "[warning] LoadData" -e "is damaged" "$work/out.txt" || [ "$a" != "$b" ] || [ "$a" != "$g" ]; then
    echo "kill before call $k: status $status, Gen '$g', CheckA '$a', CheckB '$b':"; grep -v "^{" "$work/out.txt"; fail=1
  fi
  seen="$seen ${g:-none}"
done
# How many calls a run makes depends on when the writer thread finishes against the frames (a loaded
# machine coalesces differently), so a few runs end before their call; most must be killed.
[ "$((kills * 2))" -ge "$calls" ] || { echo "only $kills of $calls runs were killed"; fail=1; }
# The kills must have landed before, between and after the generations' commits.
for want in none 1 5; do
  echo "$seen" | grep -q -w "$want" || { echo "no kill left generation $want (seen:$seen)"; fail=1; }
done
exit $fail
