#!/usr/bin/env bash
# Kills the bot with SIGKILL at random moments of its play and reports the coins each kill lost: the
# balance the bot last printed (less what it spent after printing it) against "PlayerMoney" in the
# store it left. Usage: scripts/kill-campaign.sh GAME KILLS [PARALLEL]
set -uo pipefail
game=$(realpath "$1")
kills=${2:-100}
parallel=${3:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
one() {  # number
  local d=$work/$1
  mkdir -p "$d"
  "$game" --headless --autoplay 6000 --seed "$1" --data-dir "$d/data" > "$d/out.txt" 2>&1 &
  local pid=$!
  sleep "$(awk -v s="$1" 'BEGIN { srand(s); printf "%.2f", 0.3 + rand() * 7.7 }')"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  printf 'store\n' > "$d/s.txt"
  local saved
  saved=$("$game" --headless --data-dir "$d/data" --script "$d/s.txt" 2>/dev/null | grep -o '"PlayerMoney":[0-9]*' | cut -d: -f2)
  awk -v saved="${saved:-0}" '
    /^\[autoplay\].* money [0-9]+,/ { match($0, /money [0-9]+/); last = substr($0, RSTART + 6, RLENGTH - 6); spent = 0; t = $2 }
    /^\[autoplay\].* bought .* for [0-9]+$/ { spent += $NF; t = $2 }
    END { lost = last - spent - saved; if (lost < 0) lost = 0; print lost, t, last - spent, saved }' "$d/out.txt" > "$d/result"
  rm -rf "$d/data"
}
export -f one
export game work
seq 1 "$kills" | xargs -P "$parallel" -I{} bash -c 'one {}'
cat "$work"/*/result | sort -n > "$work/all"
n=$(wc -l < "$work/all")
median=$(awk -v n="$n" 'NR == int((n + 1) / 2) { print $1 }' "$work/all")
max=$(tail -n1 "$work/all" | cut -d' ' -f1)
longest=$(awk '{ if ($2 > m) m = $2 } END { print m }' "$work/all")
lossy=$(awk '$1 > 0' "$work/all" | wc -l)
echo "kills: $n, coins lost per kill: median $median, maximum $max; kills that lost coins: $lossy; longest play before a kill: ${longest} s"
