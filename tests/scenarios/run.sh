#!/usr/bin/env bash
# Runs one scenario script headless and checks what the game printed.
#   "#> TEXT"    a line containing TEXT must be printed, after the previous expectation's line
#   "#!> TEXT"   no printed line may contain TEXT
#   "#exit N"    expected exit status (default 0)
#   "#args ..."  extra command-line arguments
#   "#nolog"     run as a player does, without the driver's --log
# SCENARIO_DATA_DIR, when set, is the data directory (kept), so that runs can follow one another.
set -uo pipefail
game=$(realpath "$1")
scenario=$(realpath "$2")
name=$(basename "$scenario" .txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
want_exit=$(sed -n 's/^#exit \([0-9]*\).*/\1/p' "$scenario" | head -n1)
want_exit=${want_exit:-0}
args=$(sed -n 's/^#args //p' "$scenario" | head -n1)
log=--log
grep -q '^#nolog' "$scenario" && log=
# shellcheck disable=SC2086
(cd "$(dirname "$scenario")" && "$game" --headless --script "$scenario" --data-dir "${SCENARIO_DATA_DIR:-$work/data}" --seed 1 $log ${args//@WORK@/$work}) >"$work/out.txt" 2>&1
status=$?
fail=0
if [ "$status" != "$want_exit" ]; then
  echo "$name: exit status $status, expected $want_exit"
  fail=1
fi
line=0
while IFS= read -r exp; do
  found=$(tail -n +"$((line + 1))" "$work/out.txt" | grep -n -F -- "$exp" | head -n1 | cut -d: -f1)
  if [ -z "$found" ]; then
    echo "$name: expected a line containing: $exp (after output line $line)"
    fail=1
    break
  fi
  line=$((line + found))
done < <(sed -n 's/^#> //p' "$scenario")
while IFS= read -r bad; do
  if grep -q -F -- "$bad" "$work/out.txt"; then
    echo "$name: unexpected output: $(grep -F -- "$bad" "$work/out.txt" | head -n1)"
    fail=1
  fi
done < <(sed -n 's/^#!> //p' "$scenario")
if [ "$fail" != 0 ]; then
  echo "---- output of $name ----"
  cat "$work/out.txt"
fi
exit $fail
