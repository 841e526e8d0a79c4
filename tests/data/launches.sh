#!/usr/bin/env bash
# Saved progress across launches of the real game on one data directory: a first launch makes and saves
# a fresh record, a second one loads it, a record edited in the store file is replaced by a fresh one,
# and a broken level file stops start-up with one message naming the file, the place and what was expected.
set -uo pipefail
game=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
printf 'frames 3\nstore\n' > "$work/s.txt"

launch() {  # output file, extra arguments
  local out=$1
  shift
  "$game" --headless --script "$work/s.txt" --data-dir "$work/data" --log "$@" > "$out" 2>&1
}
# The lines of $1 that contain each following argument, in that order.
in_order() {
  local file=$1 line=0 found
  shift
  for want in "$@"; do
    found=$(tail -n +"$((line + 1))" "$file" | grep -n -F -x -- "$want" | head -n1 | cut -d: -f1)
    if [ -z "$found" ]; then
      found=$(tail -n +"$((line + 1))" "$file" | grep -n -F -- "$want" | head -n1 | cut -d: -f1)
    fi
    [ -n "$found" ] || { echo "missing, in order: $want"; return 1; }
    line=$((line + found))
  done
}
report() {  # what, output file
  echo "$1; output:"
  cut -c1-400 "$2"
  fail=1
}

# First launch.
launch "$work/first.txt"
status=$?
if [ "$status" != 0 ] || ! in_order "$work/first.txt" "[log] PrepareData" "[log] LoadData: GAME_DATA=" "[log] CreateData" \
    '[log] SaveData: GAME_DATA={"_appVersion":"' || grep -q -F '[warning]' "$work/first.txt" ||
    ! grep -q -x -F '[log] LoadData: GAME_DATA=' "$work/first.txt" ||
    ! grep -q -F '"userData":{"_money":0,"_elixir":0,"_currentGroupID":0,"_currentLevel":0,"_currentLocation":0,"_selectLevel":false,"_lastLaunchDate":"","_isTutorialDone":false},"levelsData":[]}' "$work/first.txt"; then
  report "first launch (status $status)" "$work/first.txt"
fi

# Second launch: the record saved at the first one's quit, with an entry per level, under hashed keys only.
launch "$work/second.txt"
status=$?
if [ "$status" != 0 ] || ! in_order "$work/second.txt" "[log] PrepareData" '[log] LoadData: GAME_DATA={"_appVersion":"' ||
    ! grep -F '[log] LoadData: GAME_DATA=' "$work/second.txt" | grep -q -F '"_levelName":"Level_12"' ||
    grep -q -F -e 'CreateData' -e '[warning]' "$work/second.txt"; then
  report "second launch (status $status)" "$work/second.txt"
fi
store=$(grep -F '{"' "$work/second.txt" | grep -v -F '[log]' | tail -n1)
if ! grep -q -E '"[0-9a-f]{32}":"\{\\"_appVersion' <<< "$store" || grep -q -F 'GAME_DATA' <<< "$store"; then
  echo "second launch: the store shows more than hashed keys for the record: $store"
  fail=1
fi

# The record edited in a copy of the store file, without its check value: the next launch starts afresh.
cp "$work/data/prefs.sqlite" "$work/copy.sqlite"
sqlite3 "$work/copy.sqlite" "UPDATE prefs SET value = replace(value, '\"_money\":0', '\"_money\":99999') WHERE value LIKE '{\"_appVersion%';"
changed=$(sqlite3 "$work/copy.sqlite" "SELECT count(*) FROM prefs WHERE value LIKE '%\"_money\":99999%';")
[ "$changed" = 1 ] || { echo "tampering changed $changed entries"; fail=1; }
mv "$work/copy.sqlite" "$work/data/prefs.sqlite"
launch "$work/third.txt"
status=$?
if [ "$status" != 0 ] || ! in_order "$work/third.txt" "[log] PrepareData" "[log] LoadData: GAME_DATA=" \
    "[warning] LoadData: the stored GAME_DATA fails its check value; a fresh record replaces it" "[log] CreateData" \
    '[log] SaveData: GAME_DATA={"_appVersion":"' || [ "$(grep -c -F '[warning]' "$work/third.txt")" != 1 ] ||
    grep -F '[log] SaveData' "$work/third.txt" | grep -q -F '99999'; then
  report "tampered record (status $status)" "$work/third.txt"
fi

# A level file with an amount out of range stops start-up with one message and a non-zero exit.
cp -r "$assets" "$work/assets"
sed -i '0,/"_amount": [0-9]*/s//"_amount": 12/' "$work/assets/levels/Level_03.json"
rm -rf "$work/data"
launch "$work/bad.txt" --assets "$work/assets"
status=$?
if [ "$status" = 0 ] || grep -q -i -e 'segmentation' -e 'abort' "$work/bad.txt" ||
    ! grep -q -F 'levels/Level_03.json: /_damageSettings/0/_colorSettings/0/_amount: expected integer from 0 to 9' "$work/bad.txt" ||
    grep -q -F 'PrepareData' "$work/bad.txt"; then
  report "broken level file (status $status)" "$work/bad.txt"
fi
exit $fail
