#!/usr/bin/env bash
# A store the game cannot write to (a full disk, a file it may not open, a read-only folder) stays where
# it is, whole: the game says so with the debug log off, plays on with what the file holds, and ends
# with status 74 and "progress could not be saved". A sound file that cannot be written all the way is
# reported and ends the run with an error, its header matching what reached the disk.
# Mounts need root: run as root (CI is), or inside a user namespace of our own.
set -uo pipefail
if [ "$(id -u)" != 0 ]; then exec unshare --map-root-user --mount bash "$0" "$@"; fi
game=$(realpath "$1")
work=$(mktemp -d)
cleanup() { umount -q "$work"/mnt/* 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail=0
mkdir -p "$work/mnt"

# Runs the game on a data folder with a script; the output in $work/out.txt, the status in $status.
play() {  # data dir, script text, [wrapper...]
  local data=$1 text=$2
  shift 2
  printf '%b' "$text" > "$work/s.txt"
  "$@" "$game" --headless --seed 1 --data-dir "$data" --script "$work/s.txt" > "$work/out.txt" 2>&1
  status=$?
}
# A store holding 2564 coins and a purchase, closed cleanly.
make_store() {  # data dir
  play "$1" 'setpref PlayerMoney 2564\nsetpref Active_color_10 100000.0\nwait 1\nquit\n'
  [ "$status" = 0 ] || { echo "making the store: status $status"; cat "$work/out.txt"; fail=1; }
}
# Without capabilities that let root ignore file modes (nothing to drop for another user).
nocaps() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --inh-caps=-dac_override,-dac_read_search,-fowner --bounding-set=-dac_override,-dac_read_search,-fowner "$@"
  else
    "$@"
  fi
}

check_case() {  # name, data dir, expected part of the warning, wrapper...
  local name=$1 data=$2 warning=$3
  shift 3
  cp "$data/prefs.sqlite" "$work/before.sqlite"
  play "$data" 'wait 1\nget #MoneyManager MyMoney\nsetpref PlayerMoney 9999\nwait 3\necho played on\n' "$@"
  local ok=1
  [ "$status" = 74 ] || { echo "$name: status $status, expected 74"; ok=0; }
  grep -q -F "[warning] Preferences: cannot save to $data/prefs.sqlite ($warning" "$work/out.txt" \
    || { echo "$name: no warning that saving is impossible"; ok=0; }
  grep -q -F "the file is kept as it is" "$work/out.txt" || { echo "$name: the warning does not say the file stays"; ok=0; }
  grep -q -F "silicone-shop: progress could not be saved to $data/prefs.sqlite" "$work/out.txt" \
    || { echo "$name: the end of the run does not say progress was lost"; ok=0; }
  grep -q -F "played on" "$work/out.txt" || { echo "$name: the game did not play on"; ok=0; }
  if grep -q -F -e "is damaged" -e "corrupt-" "$work/out.txt" || ls "$data" | grep -q corrupt; then
    echo "$name: an intact store was treated as damaged"; ls -l "$data"; ok=0
  fi
  cmp -s "$data/prefs.sqlite" "$work/before.sqlite" || { echo "$name: the store file changed"; ok=0; }
  [ "$ok" = 1 ] || { echo "---- $name output ----"; cat "$work/out.txt"; fail=1; }
}
check_after() {  # name, data dir: back in a usable place, the store holds what it held before
  play "$2" 'store\n'
  if [ "$status" != 0 ] || ! grep -q -F '"PlayerMoney":2564' "$work/out.txt" || ! grep -q -F '"Active_color_10":100000' "$work/out.txt"; then
    echo "$1: afterwards the store does not hold its coins and purchase:"; cat "$work/out.txt"; fail=1
  fi
}

# Full disk: a 256 KB file system filled to the last block after the store was written.
full=$work/mnt/full
mkdir -p "$full" && mount -t tmpfs -o size=256k tmpfs "$full" || { echo "cannot mount a tmpfs"; exit 1; }
make_store "$full/data"
dd if=/dev/zero of="$full/filler" bs=4k > /dev/null 2>&1
check_case "full disk" "$full/data" ""
grep -q -F "MyMoney = 2564" "$work/out.txt" || { echo "full disk: the stored coins are not in play"; cat "$work/out.txt"; fail=1; }
rm -f "$full/filler"
check_after "full disk" "$full/data"

# No permission: a file the game's user may not open.
perm=$work/perm
make_store "$perm"
chmod 000 "$perm/prefs.sqlite"
check_case "no permission" "$perm" "" nocaps
chmod 600 "$perm/prefs.sqlite"
check_after "no permission" "$perm"

# Read-only folder: the data folder mounted read-only over itself.
ro=$work/mnt/ro
mkdir -p "$ro"
make_store "$ro"
mount --bind "$ro" "$ro" && mount -o remount,bind,ro "$ro" || { echo "cannot mount read-only"; exit 1; }
check_case "read-only folder" "$ro" ""
grep -q -F "MyMoney = 2564" "$work/out.txt" || { echo "read-only folder: the stored coins are not in play"; cat "$work/out.txt"; fail=1; }
umount "$ro"
check_after "read-only folder" "$ro"

# A sound file on a 64 KB file system: the write fails, the run says so and ends non-zero, and the
# header claims only the samples that reached the file.
small=$work/mnt/small
mkdir -p "$small" && mount -t tmpfs -o size=64k tmpfs "$small" || { echo "cannot mount a tmpfs"; exit 1; }
printf 'wait 10\necho still playing\n' > "$work/s.txt"
"$game" --headless --seed 1 --data-dir "$work/wavdata" --script "$work/s.txt" --audio-out "$small/out.wav" > "$work/out.txt" 2>&1
status=$?
size=$(stat -c %s "$small/out.wav")
claimed=$(od -An -tu4 -j40 -N4 "$small/out.wav" | tr -d ' ')
riff=$(od -An -tu4 -j4 -N4 "$small/out.wav" | tr -d ' ')
if [ "$status" = 0 ] || ! grep -q -F "[error] Audio: writing $small/out.wav failed" "$work/out.txt" \
   || [ "$((claimed + 44))" != "$size" ] || [ "$((riff + 8))" != "$size" ]; then
  echo "sound file on a full disk: status $status, file $size bytes, header claims $claimed + 44 (RIFF $riff + 8)"
  cat "$work/out.txt"; fail=1
fi
exit $fail
