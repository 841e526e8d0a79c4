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
