#!/usr/bin/env bash
# A broken designer file in a copy of the assets stops start-up with one message and a non-zero exit.
set -uo pipefail
game=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # name, file to break, its new text, expected message part
  rm -rf "$work/assets" && cp -r "$assets" "$work/assets"
  printf '%s' "$3" > "$work/assets/$2"
  echo "wait 1" > "$work/s.txt"
  "$game" --headless --assets "$work/assets" --data-dir "$work/data" --script "$work/s.txt" > "$work/out.txt" 2>&1
  status=$?
  if [ "$status" = 0 ] || ! grep -q -F -- "$4" "$work/out.txt" || grep -q -i "segmentation\|abort" "$work/out.txt"; then
    echo "$1: status $status; output:"; cat "$work/out.txt"; fail=1
  fi
}
check "invalid JSON" scenes/Starter.json '{"objects": [ {"name": ' 'scenes/Starter.json: line 1'
check "wrong field type" scenes/Starter.json '{"objects": [{"components": [{"type": "Transformer"}]}]}' 'expected a known component type'
check "broken scene list" scenes/index.json '{"scenes": "Starter"}' 'scenes/index.json'
check "negative colour chance" scenes/Game.json '{"objects": [{"name": "G", "components": [{"type": "CustomerGenerator", "fields": {"colorAndChancesStage1": [{"color": {"r": 0, "g": 1, "b": 1, "a": 1}, "chance": -1}]}}]}]}' 'scenes/Game.json: /objects/0/components/0/fields/colorAndChancesStage1/0/chance: expected a chance of 0 or more'
check "sound share out of range" audio/SoundMeta.json \
  '{"gameplaySounds": [{"soundType": 0, "clip": "generated/audio/ButtonClick.wav", "soundPrecent": 2}]}' \
  'audio/SoundMeta.json: /gameplaySounds/0/soundPrecent: expected a number from 0 to 1 (got 2)'
check "missing music clip" audio/SoundMeta.json '{"backgroundMusic": [{"musicType": 1, "clip": "audio/none.ogg"}]}' \
  'audio/SoundMeta.json: /backgroundMusic/0/clip: expected a loadable asset'
check "effect pitch out of range" audio/SoundMeta.json '{"gameplayMaxPitch": 3.5}' 'audio/SoundMeta.json: /gameplayMaxPitch'

# The shop without its sound manager stops when its scene starts.
rm -rf "$work/assets" "$work/data" && cp -r "$assets" "$work/assets"
sed -i 's/"name": "SoundManager",/"name": "SoundManager", "active": false,/' "$work/assets/scenes/Game.json"
printf 'wait 2\necho still running\n' > "$work/s.txt"
"$game" --headless --assets "$work/assets" --data-dir "$work/data" --script "$work/s.txt" > "$work/out.txt" 2>&1
status=$?
if [ "$status" = 0 ] || ! grep -q -F 'Scene Game: the shop has no SoundManager' "$work/out.txt" \
   || grep -q -F 'still running' "$work/out.txt"; then
  echo "no sound manager: status $status; output:"; cat "$work/out.txt"; fail=1
fi

# A director without its settings asset: the exception closes the game through the quit path with a
# non-zero exit, and the rest of the script never runs.
rm -rf "$work/assets" "$work/data" && cp -r "$assets" "$work/assets"
printf '%s' '{"objects": [{"name": "Director", "components": [{"type": "SiliconeDirector"}]}]}' > "$work/assets/scenes/Starter.json"
printf 'wait 1\necho still running\n' > "$work/s.txt"
"$game" --headless --assets "$work/assets" --data-dir "$work/data" --script "$work/s.txt" > "$work/out.txt" 2>&1
status=$?
if [ "$status" = 0 ] || ! grep -q -F '[exception] Не назначен файл настроек в starter' "$work/out.txt" \
   || grep -q -F 'still running' "$work/out.txt"; then
  echo "missing settings: status $status; output:"; cat "$work/out.txt"; fail=1
fi
exit $fail
