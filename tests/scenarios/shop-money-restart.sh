#!/usr/bin/env bash
# The balance survives a restart: a toy is sold in one run (which quits), and the next run on the same
# data directory starts with the payment in "PlayerMoney" and on the money label.
set -uo pipefail
game=$(realpath "$1")
dir=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$dir" && "$game" --headless --script shop-sell-a-toy.txt --data-dir "$work/data" --seed 1) > "$work/first.txt" 2>&1
printf 'wait 1.2\ntap MainMenu/MenuUI/ShopButton\nwait-scene Game\nstore\nwait 0.7\nget #MoneyManager MyMoney\nget Game/ShopUI/MoneyPanel/MoneyText Text.text\n' > "$work/s.txt"
"$game" --headless --script "$work/s.txt" --data-dir "$work/data" --seed 1 > "$work/second.txt" 2>&1
if grep -q -F '"PlayerMoney":85' "$work/second.txt" && grep -q -F 'MyMoney = 85' "$work/second.txt" \
   && grep -q -F 'text = "85"' "$work/second.txt"; then
  exit 0
fi
echo "---- first run ----"; tail -20 "$work/first.txt"
echo "---- second run ----"; cat "$work/second.txt"
exit 1
