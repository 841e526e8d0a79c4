#!/usr/bin/env bash
# A first player who quits the lesson at any step comes back to the record's stage, mixing again from
# the white lump, with the lesson running again (its hand on the lump); a fill rubbed before the quit
# is kept. Each cut point is a prefix of level 1's lesson, taps out of turn included.
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
steps=(
  "tap Silicone_Mixing/Machine5/TapZone"
  "tap #SiliconeCube[_id=-1]"
  "tap Silicone_Mixing/Machine5/TapZone"
  "wait 6"
  "tap #SiliconeCube[_id=2]"
  "tap #SiliconeCube[_id=0]"
  "tap Silicone_Mixing/Machine5/TapZone"
  "wait 2.5"
  "tap #SiliconeCube[_id=1]"
  "tap Silicone_Mixing/Machine5/TapZone"
  "wait 5"
  "tap Silicone_Mixing/LevelUI/MixingHUD/NextButton"
  "wait 3.5"
  "drag Silicone_Mixing/KnifeLine/Knife 40 525 0.8"
  "wait 5"
  "drag Silicone_Mixing/RestoringArea/DamagedToy 380 760 1"
)
fail=0
# Quit after the lump is held, in the middle of the recipe, after Next, after the cut, mid-rub.
for cut in 2 7 12 15 16; do
  dir="$work/data$cut"
  { echo "wait 1.5"; for ((i = 0; i < cut; ++i)); do echo "${steps[$i]}"; done; echo "quit"; } > "$work/first$cut.txt"
  printf 'wait 1.5\nget #LevelFlow _phase\nget #LevelFlow _tutorialRuns\nget #TutorialManager _tutorialState\nget Silicone_Mixing/RestoringArea/DamagedToy/Place_1_1 _fill\n' \
    > "$work/second.txt"
  "$game" --headless --scene Silicone_Mixing --script "$work/first$cut.txt" --data-dir "$dir" --seed 1 --log \
    > "$work/first$cut.out" 2>&1 || { echo "cut $cut: the first run failed"; fail=1; }
  "$game" --headless --scene Silicone_Mixing --script "$work/second.txt" --data-dir "$dir" --seed 1 --log \
    > "$work/second$cut.out" 2>&1 || { echo "cut $cut: the second run failed"; fail=1; }
  for want in "LevelTutorial: started" "stage 1: feed the machine" "_phase = 1" "_tutorialRuns = true" "_tutorialState = 1"; do
    grep -q -F "$want" "$work/second$cut.out" || { echo "cut $cut: the second run did not print '$want'"; fail=1; }
  done
  if grep -q -e '\[exception\]' -e 'script error' "$work/first$cut.out" "$work/second$cut.out"; then
    echo "cut $cut: $(grep -h -m1 -e '\[exception\]' -e 'script error' "$work/first$cut.out" "$work/second$cut.out")"
    fail=1
  fi
done
# Quit with the place full but Complete not pressed: on the return the lesson leads through the mix
# and the cut again, then, the place needing no rub, goes straight to Complete (no demonstration left
# running), and Complete ends it.
dir="$work/full"
{ echo "wait 1.5"; for ((i = 0; i < 15; ++i)); do echo "${steps[$i]}"; done
  echo "drag Silicone_Mixing/RestoringArea/DamagedToy 380 760 2.5"; echo "quit"; } > "$work/firstfull.txt"
{ echo "wait 1.5"; for ((i = 1; i < 15; ++i)); do echo "${steps[$i]}"; done
  echo "get Silicone_Mixing/RestoringArea/DamagedToy/Place_1_1 _fill"
  echo "get Silicone_Mixing/LevelTutorial/SiliconeHelper GameObject.active"
  echo "get #TutorialHand _bobbing"
  echo "tap Silicone_Mixing/RestoringArea/RestoringCanvas/RestoringHUD/HideContainer/NextButton"
  echo "wait 1"; } > "$work/secondfull.txt"
"$game" --headless --scene Silicone_Mixing --script "$work/firstfull.txt" --data-dir "$dir" --seed 1 --log \
  > "$work/firstfull.out" 2>&1 || { echo "full: the first run failed"; fail=1; }
"$game" --headless --scene Silicone_Mixing --script "$work/secondfull.txt" --data-dir "$dir" --seed 1 --log \
  > "$work/secondfull.out" 2>&1 || { echo "full: the second run failed"; fail=1; }
for want in "Place_1_1._fill = 1.0" "GameObject.active = false" "_bobbing = true" "LevelTutorial: done"; do
  grep -q -F "$want" "$work/secondfull.out" || { echo "full: the second run did not print '$want'"; fail=1; }
done
# The half-rubbed place keeps its fill.
fill=$(sed -n 's/.*Place_1_1._fill = \([0-9.]*\).*/\1/p' "$work/second16.out")
awk -v f="${fill:-0}" 'BEGIN { exit !(f > 0.1 && f < 1) }' || { echo "mid-rub quit: fill ${fill:-none} not kept"; fail=1; }
[ "$fail" = 0 ] || for f in "$work"/*.out; do echo "---- $f ----"; grep -v '^\[log\] \(Sound\|Play\)' "$f" | tail -15; done
exit $fail
