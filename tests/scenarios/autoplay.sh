#!/usr/bin/env bash
# The bot plays two minutes from a fresh data directory: it must end normally (no crash, no stall),
# serve customers, and its timeline must show the money rising.
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --autoplay 2 --seed 1 --data-dir "$work/data" > "$work/out.txt" 2>&1
status=$?
fail=0
[ "$status" = 0 ] || { echo "autoplay: exit status $status"; fail=1; }
# The balance on each timeline line plus what was spent on purchases before it: it never falls.
money=$(awk '/^\[autoplay\].* bought .* for [0-9]+$/ { spent += $NF }
             /^\[autoplay\].* money [0-9]+,/ { match($0, /money [0-9]+/); print substr($0, RSTART + 6, RLENGTH - 6) + spent }' "$work/out.txt")
served=$(sed -n 's/^\[autoplay\].* served \([0-9]*\) .*/\1/p' "$work/out.txt" | tail -n1)
[ "$(echo "$money" | wc -l)" -ge 5 ] || { echo "autoplay: expected a timeline line every 30 s"; fail=1; }
prev=-1
for m in $money; do
  if [ "$m" -lt "$prev" ]; then echo "autoplay: earnings fell from $prev to $m"; fail=1; fi
  prev=$m
done
[ "${prev:-0}" -gt 0 ] || { echo "autoplay: no money earned"; fail=1; }
[ "${served:-0}" -ge 5 ] || { echo "autoplay: served ${served:-0} customers in two minutes"; fail=1; }
if grep -q -e '\[exception\]' -e '\[error\]' -e 'stall' "$work/out.txt"; then
  echo "autoplay: $(grep -m1 -e '\[exception\]' -e '\[error\]' -e 'stall' "$work/out.txt")"
  fail=1
fi
[ "$fail" = 0 ] || { echo "---- output ----"; cat "$work/out.txt"; }
exit $fail
