#!/usr/bin/env bash
# Bad command-line values stop with the usage and exit 2 before anything runs; signals stop a script
# through the quit path; the data folder follows one rule.
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
echo "echo ran" > "$work/s.txt"
mkdir -p "$work/folder"
bad() {  # expected message part, options...
  local want=$1
  shift
  "$game" --headless --data-dir "$work/data" "$@" > "$work/out.txt" 2>&1
  local status=$?
  if [ "$status" != 2 ] || ! grep -q -F -- "$want" "$work/out.txt" || ! grep -q "^usage: silicone-shop" "$work/out.txt" \
     || grep -q "^ran" "$work/out.txt"; then
    echo "options $*: status $status; output:"; cat "$work/out.txt"; fail=1
  fi
}
bad "--script $work/folder is not a readable file" --script "$work/folder"
bad "--script $work/none.txt is not a readable file" --script "$work/none.txt"
for seed in abc -1 4294967296 99999999999999999999 " 1" 1x; do
  bad "--seed needs a whole number" --script "$work/s.txt" --seed "$seed"
done
for fps in inf nan 1e-30 120abc 0 -5 1e3 0x10 ""; do
  bad "--fps needs a frame rate from 1 to 1000" --script "$work/s.txt" --fps "$fps"
done
for size in 720x1280junk 720 x1280 0x10 -720x1280 720x1280x2 99999x1 16384x16384 8193x1280; do
  bad "--size needs WxH" --script "$work/s.txt" --size "$size"
done
bad "--data-dir needs a folder" --script "$work/s.txt" --data-dir ""
bad "--audio-out needs a file in an existing folder" --script "$work/s.txt" --audio-out "$work/missing/out.wav"

# A sound file that cannot be written (here a folder) stops the run that asked for it.
"$game" --headless --data-dir "$work/data" --script "$work/s.txt" --audio-out "$work/folder" > "$work/out.txt" 2>&1
status=$?
if [ "$status" = 0 ] || ! grep -q -F "Audio: cannot write $work/folder" "$work/out.txt" || grep -q "^ran" "$work/out.txt"; then
  echo "--audio-out a folder: status $status; output:"; cat "$work/out.txt"; fail=1
fi

# Words after a command that takes none are script errors in the game too.
printf 'store now\n' > "$work/store.txt"
"$game" --headless --data-dir "$work/data" --script "$work/store.txt" > "$work/out.txt" 2>&1
status=$?
if [ "$status" != 2 ] || ! grep -q -F "script error: line 1: store: expected nothing after it, got 'now'" "$work/out.txt"; then
  echo "store now: status $status; output:"; cat "$work/out.txt"; fail=1
fi

# SIGTERM and SIGINT during a long wait: the run ends through the quit path with 128 + the signal, and
# the store it flushed opens cleanly with the game's entries.
{ echo "echo started"; for _ in $(seq 50); do echo "wait 3600"; done; echo "echo never"; } > "$work/long.txt"
for sig in TERM INT; do
  rm -rf "$work/data"
  "$game" --headless --data-dir "$work/data" --script "$work/long.txt" > "$work/out.txt" 2>&1 &
  pid=$!
  for _ in $(seq 100); do grep -q "^started" "$work/out.txt" 2>/dev/null && break; sleep 0.1; done
  sleep 0.3
  kill -s "$sig" "$pid"
  wait "$pid"
  status=$?
  want=$((128 + $(kill -l "$sig")))
  if [ "$status" != "$want" ] || ! grep -q -F "script stopped by signal $(kill -l "$sig")" "$work/out.txt" \
     || grep -q never "$work/out.txt"; then
    echo "SIG$sig: status $status, expected $want; output:"; tail -n 20 "$work/out.txt"; fail=1
  fi
  printf 'store\n' > "$work/store.txt"
  "$game" --headless --data-dir "$work/data" --script "$work/store.txt" > "$work/out.txt" 2>&1
  if [ $? != 0 ] || grep -q "moved aside" "$work/out.txt" || ! grep -q '"PlayerMoney":' "$work/out.txt"; then
    echo "SIG$sig: the store after the signal does not open cleanly:"; tail -n 20 "$work/out.txt"; fail=1
  fi
done

# A relative XDG_DATA_HOME is ignored: the store goes below HOME.
mkdir -p "$work/home" "$work/cwd"
(cd "$work/cwd" && HOME="$work/home" XDG_DATA_HOME=relative "$game" --headless --script "$work/s.txt" > "$work/out.txt" 2>&1)
if [ ! -f "$work/home/.local/share/silicone-shop/prefs.sqlite" ] || [ -e "$work/cwd/relative" ]; then
  echo "relative XDG_DATA_HOME: the store is not below HOME"; ls -R "$work/cwd" "$work/home"; cat "$work/out.txt"; fail=1
fi
exit $fail
