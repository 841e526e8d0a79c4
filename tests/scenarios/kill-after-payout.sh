#!/usr/bin/env bash
# A payout reaches the disk within seconds, without a purchase, pause or quit: the game killed with
# SIGKILL three seconds after a customer paid keeps the payment.
set -uo pipefail
game=$(realpath "$1")
dir=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sale of one toy, up to the payment, then play goes on for hours (beside the files it includes).
cp -r "$dir/include" "$work/"
sed -n '1,/^#> "PlayerMoney":85/p' "$dir/shop-sell-a-toy.txt" > "$work/sell.txt"
{ echo "wait 3"; echo "echo paid three seconds ago"; for _ in $(seq 20); do echo "wait 3600"; done; } >> "$work/sell.txt"
"$game" --headless --seed 1 --data-dir "$work/data" --script "$work/sell.txt" > "$work/out.txt" 2>&1 &
pid=$!
for _ in $(seq 400); do grep -q "^paid three seconds ago" "$work/out.txt" 2>/dev/null && break; sleep 0.05; done
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
printf 'store\n' > "$work/store.txt"
"$game" --headless --data-dir "$work/data" --script "$work/store.txt" > "$work/second.txt" 2>&1
if grep -q "^paid three seconds ago" "$work/out.txt" && grep -q -F '"PlayerMoney":85' "$work/second.txt"; then
  exit 0
fi
echo "---- killed run ----"; tail -5 "$work/out.txt"
echo "---- store afterwards ----"; grep -o '"PlayerMoney":[0-9]*' "$work/second.txt" || head -c 2000 "$work/second.txt"
exit 1
