#!/usr/bin/env bash
# The level bot plays the whole catalogue from a fresh data directory twice: the careful player earns
# 3 stars on every level; the sloppy player (one wrong cube in every stage) earns fewer on every one.
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=$(ls "$(dirname "$0")/../../assets/levels/"*.json | wc -l)
fail=0
for kind in careful sloppy; do
  flag=""
  [ "$kind" = sloppy ] && flag="--sloppy"
  "$game" --headless --autoplay-levels "$levels" $flag --seed 1 --data-dir "$work/$kind" > "$work/$kind.txt" 2>&1
  status=$?
  [ "$status" = 0 ] || { echo "autoplay-levels $kind: exit status $status"; fail=1; }
  # Level number and stars of each level's line.
  awk '/^\[autoplay-levels\] +[0-9]+  Level_/ { print $2, $4 }' "$work/$kind.txt" > "$work/$kind.stars"
  played=$(wc -l < "$work/$kind.stars")
  [ "$played" = "$levels" ] || { echo "autoplay-levels $kind: $played of $levels levels reported"; fail=1; }
  if grep -q -e '\[exception\]' -e '\[error\]' -e 'stall' "$work/$kind.txt"; then
    echo "autoplay-levels $kind: $(grep -m1 -e '\[exception\]' -e '\[error\]' -e 'stall' "$work/$kind.txt")"
    fail=1
  fi
done
while read -r level stars; do
  [ "$stars" = 3 ] || { echo "autoplay-levels careful: level $level earned $stars stars, not 3"; fail=1; }
done < "$work/careful.stars"
while read -r level stars; do
  [ "$stars" -lt 3 ] || { echo "autoplay-levels sloppy: level $level earned 3 stars with a wrong cube"; fail=1; }
done < "$work/sloppy.stars"
# Money only rises from level to level.
prev=-1
for m in $(awk '/^\[autoplay-levels\] +[0-9]+  Level_/ { print $(NF) }' "$work/careful.txt"); do
  [ "$m" -ge "$prev" ] || { echo "autoplay-levels careful: money fell from $prev to $m"; fail=1; }
  prev=$m
done
[ "$fail" = 0 ] || { echo "---- careful ----"; cat "$work/careful.txt" | grep -v '^\[log\]'; echo "---- sloppy ----"; grep -v '^\[log\]' "$work/sloppy.txt"; }
exit $fail
