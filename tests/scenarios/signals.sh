#!/usr/bin/env bash
# Every terminating signal (TERM, INT, HUP, QUIT) ends every mode (script, bot, window) through the quit
# path: the process exits by itself with 128 + N (not killed by the signal) and the store holds the
# game's last state. A closed output pipe does not end the game.
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# Starts the game in the background with its raw wait status reported by perl: "exit N" when it
# exited by itself, "signal N" when a signal killed it. The game's pid goes to $work/pid.
start() {
  rm -f "$work/pid" "$work/status"
  perl -e 'my $pid = fork; if (!$pid) { exec @ARGV; exit 127 }
           open(my $f, ">", $ENV{PIDFILE}); print $f $pid; close $f;
           waitpid($pid, 0); open(my $s, ">", $ENV{STATUSFILE});
           print $s (($? & 127) ? "signal " . ($? & 127) : "exit " . ($? >> 8)); close $s' \
    "$game" "$@" > "$work/out.txt" 2>&1 &
  runner=$!
  for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.05; done
}
export PIDFILE=$work/pid STATUSFILE=$work/status
wait_for() {  # text in the output
  for _ in $(seq 200); do grep -q -F -- "$1" "$work/out.txt" 2>/dev/null && return 0; sleep 0.05; done
  return 1
}
finish() {  # seconds to wait for the end; kills a game that does not stop
  for _ in $(seq $(($1 * 20))); do [ -s "$work/status" ] && break; sleep 0.05; done
  [ -s "$work/status" ] || kill -KILL "$(cat "$work/pid")" 2>/dev/null
  wait "$runner" 2>/dev/null
  cat "$work/status" 2>/dev/null
}
stored() {  # key: its value in the store of $work/data
  printf 'store\n' > "$work/store.txt"
  "$game" --headless --data-dir "$work/data" --script "$work/store.txt" 2>&1 | grep -o "\"$1\":[0-9.]*" | cut -d: -f2
}

{ echo "setpref SignalMark 7"; echo "echo started"; for _ in $(seq 50); do echo "wait 3600"; done; } > "$work/long.txt"
for sig in TERM INT HUP QUIT; do
  n=$(kill -l "$sig")
  want="exit $((128 + n))"

  # Script.
  rm -rf "$work/data"
  start --headless --data-dir "$work/data" --script "$work/long.txt"
  wait_for "started"
  kill -s "$sig" "$(cat "$work/pid")"
  got=$(finish 20)
  if [ "$got" != "$want" ] || [ "$(stored SignalMark)" != 7 ]; then
    echo "script, SIG$sig: $got (expected $want), SignalMark '$(stored SignalMark)'"; tail -5 "$work/out.txt"; fail=1
  fi

  # Bot: signalled while it plays; its last timeline line is the balance in the store.
  rm -rf "$work/data"
  start --headless --autoplay 6000 --seed 1 --data-dir "$work/data"
  wait_for "bought BuyColor1"
  kill -s "$sig" "$(cat "$work/pid")"
  got=$(finish 20)
  last=$(grep -o "money [0-9]*" "$work/out.txt" | tail -n1 | cut -d' ' -f2)
  if [ "$got" != "$want" ] || [ -z "$last" ] || [ "$(stored PlayerMoney)" != "$last" ]; then
    echo "bot, SIG$sig: $got (expected $want), last balance '$last', stored '$(stored PlayerMoney)'"; tail -5 "$work/out.txt"; fail=1
  fi

  # Window: a store from an earlier run is kept through a signalled windowed session.
  rm -rf "$work/data"
  printf 'setpref PlayerMoney 4321\nsetpref TutorialDone 1\nquit\n' > "$work/prep.txt"
  "$game" --headless --data-dir "$work/data" --script "$work/prep.txt" > /dev/null 2>&1
  start --data-dir "$work/data" --size 360x640 --log
  wait_for "[log]"
  sleep 1
  kill -s "$sig" "$(cat "$work/pid")"
  got=$(finish 20)
  if [ "$got" != "$want" ] || [ "$(stored PlayerMoney)" != 4321 ]; then
    echo "window, SIG$sig: $got (expected $want), PlayerMoney '$(stored PlayerMoney)'"; tail -5 "$work/out.txt"; fail=1
  fi
done

# A closed output pipe: the bot plays its minutes to the end and saves.
rm -rf "$work/data"
"$game" --headless --autoplay 3 --seed 1 --data-dir "$work/data" | head -n 1 > /dev/null
status=${PIPESTATUS[0]}
money=$(stored PlayerMoney)
if [ "$status" != 0 ] || [ "${money:-0}" -le 0 ]; then
  echo "closed pipe: status $status, PlayerMoney '$money'"; fail=1
fi
exit $fail
