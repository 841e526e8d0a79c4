#!/usr/bin/env bash
# A player who quits while the won stars fly into the money keeps what has arrived and the level's
# result: one run finishes level 1 with three stars, presses Next and quits after the first arrival;
# the next launch on the same data directory finds one unit of money, the best count of three, the
# star flag, level 1's places reset and level 2 current, with the result saved by the first run once.
set -uo pipefail
game=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/first.txt" <<SCRIPT
include $here/level-restore.txt
wait 3
tap Silicone_Mixing/GameOverUI/Panel/Buttons/Row/NextButton
wait 0.75
get #GameOverAnimation _arrivedStars
get Silicone_Mixing/GameOverUI/Panel/Reward/Balance Text.text
quit
SCRIPT
printf 'wait 2\nstore\n' > "$work/second.txt"
(cd "$here" && "$game" --headless --script "$work/first.txt" --data-dir "$work/data" --seed 1 --log) > "$work/first.out" 2>&1
"$game" --headless --script "$work/second.txt" --data-dir "$work/data" --seed 1 > "$work/second.out" 2>&1
store=$(grep -F '"GAME_DATA"' "$work/second.out" || grep -F '_levelName' "$work/second.out")
if grep -q -F '_arrivedStars = 1' "$work/first.out" && grep -q -F 'Balance.Text.text = "1"' "$work/first.out" \
   && [ "$(grep -c -F 'LevelFlow: level 1 won with 3 stars' "$work/first.out")" = 1 ] \
   && ! grep -q -F 'LevelFlow: level 2' "$work/first.out" \
   && grep -q -F '\"_money\":1,' <<<"$store" && grep -q -F '\"_currentLevel\":1,' <<<"$store" \
   && grep -q -F '\"_levelName\":\"Level_01\",\"_playAttempt\":1,\"_gotStar\":true,\"_bestStars\":3,\"_stageID\":1,\"_damageID\":1' <<<"$store" \
   && grep -q -F '\"_accuracy\":1.0,\"_damageDatas\":[{\"_damageID\":1,\"_fill\":0.0}]' <<<"$store"; then
  exit 0
fi
echo "---- first run ----"; grep -v 'SaveData' "$work/first.out" | tail -30
echo "---- second run ----"; cat "$work/second.out"
exit 1
