#!/usr/bin/env bash
# A player who quits in the middle of a place resumes at the same place with the same fill: one run of
# the restoring developer scene rubs the first place half full and quits; the next run on the same
# data directory shows that place current at half, its dent still open, and a rub fills it on.
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
toy=Restoring/RestoringArea/DamagedToy
printf 'wait 1\ndrag %s 380 760 1\nget %s/Place_1_1 _fill\nquit\n' "$toy" "$toy" > "$work/first.txt"
printf 'wait 1\nget #DamagedToy _currentDamage\nget %s/Place_1_1 _fill\ndrag %s 380 760 0.5\nget %s/Place_1_1 _fill\n' \
  "$toy" "$toy" "$toy" > "$work/second.txt"
"$game" --headless --scene Restoring --script "$work/first.txt" --data-dir "$work/data" --seed 1 > "$work/first.out" 2>&1
"$game" --headless --scene Restoring --script "$work/second.txt" --data-dir "$work/data" --seed 1 > "$work/second.out" 2>&1
if grep -q -F 'Place_1_1._fill = 0.49' "$work/first.out" && grep -q -F '_currentDamage = 1' "$work/second.out" \
   && [ "$(grep -c -F 'Place_1_1._fill = 0.49' "$work/second.out")" = 1 ] \
   && grep -q -F 'Place_1_1._fill = 0.74' "$work/second.out"; then
  exit 0
fi
echo "---- first run ----"; cat "$work/first.out"
echo "---- second run ----"; cat "$work/second.out"
exit 1
