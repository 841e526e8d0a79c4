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
  run "$1" "$4"
}
edit() {  # name, file to break, sed expression that breaks it, expected message part
  rm -rf "$work/assets" && cp -r "$assets" "$work/assets"
  sed -i -e "$3" "$work/assets/$2"
  if cmp -s "$assets/$2" "$work/assets/$2"; then echo "$1: the edit changed nothing"; fail=1; fi
  run "$1" "$4"
}
run() {  # name, expected message part: start-up stops before the first frame with that message
  echo "echo first frame" > "$work/s.txt"
  "$game" --headless --assets "$work/assets" --data-dir "$work/data" --script "$work/s.txt" > "$work/out.txt" 2>&1
  status=$?
  if [ "$status" = 0 ] || ! grep -q -F -- "$2" "$work/out.txt" || grep -q -i "segmentation\|abort\|first frame" "$work/out.txt"; then
    echo "$1: status $status; output:"; head -c 2000 "$work/out.txt"; fail=1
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

# A knife line without length stops start-up.
edit "knife line of no length" scenes/Silicone_Mixing.json '/"id": "kend"/,/"x"/s/"x": -1.08/"x": 1.08/' \
  'scenes/Silicone_Mixing.json: KnifeSystem on KnifeLine: expected the knife'"'"'s line to have a length'

# A material's shader, a sound clip that is a folder, scene names that could become paths, and level
# lists with a gap or a repeat: each names its file, its place and what was expected.
check "material shader true" materials/Bin.json '{"shader": true}' 'materials/Bin.json: /shader: expected the name of a shader (text), got true'
check "material shader list" materials/Bin.json '{"shader": ["Lit"]}' 'materials/Bin.json: /shader: expected the name of a shader (text), got ["Lit"]'
check "sound clip a folder" audio/SoundMeta.json '{"gameplaySounds": [{"soundType": 0, "clip": "scenes"}]}' \
  'audio/SoundMeta.json: /gameplaySounds/0/clip: expected a loadable asset (scenes is a folder, not a sound file)'
check "empty scene name" scenes/index.json '{"scenes": ["Starter", "DRAFT_1", "Game", ""]}' 'scenes/index.json: /scenes/3: expected a scene name (letters, digits, "_" or "-"; got "")'
check "scene name with a slash" scenes/index.json '{"scenes": ["Starter", "DRAFT_1", "Game", "sub/Game"]}' 'scenes/index.json: /scenes/3: expected a scene name (letters, digits, "_" or "-"; got "sub/Game")'
edit "level listed twice" scenes/Starter.json 's|"levels/Level_02.json"|"levels/Level_01.json"|' \
  'scenes/Starter.json: GameInfo on Director/GameInfo: /fields/_levelMetas/1: expected each level once ("levels/Level_01.json" is listed twice)'
edit "level entry null" scenes/Starter.json 's|"levels/Level_02.json"|null|' \
  'scenes/Starter.json: GameInfo on Director/GameInfo: /fields/_levelMetas/1: expected a level asset (got null)'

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
# The same during the bot's play: the exception that closes the game is the run's status.
"$game" --headless --autoplay 1 --assets "$work/assets" --data-dir "$work/data" > "$work/out.txt" 2>&1
status=$?
if [ "$status" = 0 ] || ! grep -q -F 'Scene Game: the shop has no SoundManager' "$work/out.txt"; then
  echo "no sound manager, bot: status $status; output:"; tail -n 20 "$work/out.txt"; fail=1
fi
check "empty scene list" scenes/index.json '{"scenes": []}' 'scenes/index.json: /scenes: expected at least one scene'

# Nesting: a deep JSON value and a deep object tree each stop with the file, the place and the limit.
deep=$(printf '{"children": [%.0s' $(seq 30000))$(printf ']}%.0s' $(seq 30000))
check "children 30000 deep" scenes/Starter.json "{\"objects\": [$deep]}" 'scenes/Starter.json: line 1, column 1792: expected JSON nested at most 256 levels deep'
deep=$(printf '[%.0s' $(seq 100000))
check "value 100000 deep" scenes/Starter.json "{\"objects\": [{\"position\": $deep}]}" 'scenes/Starter.json: line 1, column 280: expected JSON nested at most 256'
deep=$(printf '{"children": [%.0s' $(seq 110))$(printf ']}%.0s' $(seq 110))
check "objects 110 deep" scenes/Starter.json "{\"objects\": [$deep]}" 'scenes/Starter.json: /objects/0/children/0/children/0/'
check "objects 110 deep (limit)" scenes/Starter.json "{\"objects\": [$deep]}" ': expected objects nested at most 100 levels deep'
check "number past a double" scenes/Starter.json '{"objects": [{"position": {"x": 1e400}}]}' 'scenes/Starter.json: line 1, column 33: expected a number within the range of a double (1e400 is not)'

# Template overrides: each member of the wrong type names its place.
for o in '"path": 3|/overrides/0/path: expected a child path of the template (text)' \
         '"type": 7|/overrides/0/type: expected a component type name (text)' \
         '"type": "SiliconeCube", "index": "0"|/overrides/0/index: expected a component index' \
         '"type": "SiliconeCube", "index": -1|/overrides/0/index: expected a component index' \
         '"type": "SiliconeCube", "id": 5|/overrides/0/id: expected text' \
         '"fields": {}|/overrides/0/fields: expected a "type" beside it'; do
  check "override {${o%%|*}}" scenes/Starter.json \
    "{\"objects\": [{\"template\": \"templates/SiliconeCube.json\", \"overrides\": [{${o%%|*}}]}]}" \
    "scenes/Starter.json: /objects/0${o#*|}"
done

# Templates in templates: a cycle, a path or a reference the instance does not have.
edit "template cycle" templates/PriceTag.json 's|"name": "Fill",|"name": "Fill", "children": [{"template": "templates/MoneyPriceTag.json"}],|' \
  'templates/PriceTag.json: /root/children/2/children/0/template: expected a template that does not contain itself (templates/MoneyPriceTag.json -> templates/PriceTag.json -> templates/MoneyPriceTag.json)'
edit "override of a missing child" scenes/Game.json '0,/"path": "Amount", "type": "Text"/s//"path": "Amout", "type": "Text"/' \
  'scenes/Game.json: /objects/8/children/0/children/1/overrides/2/path: expected a child path of the template (no "Amout")'
edit "reference into an instance" scenes/Game.json '0,/"ref": "tag0\/fill"/s//"ref": "tag0\/fil"/' \
  'expected a reference to an id of this file (no id "tag0/fil")'

# Templates that only fields name (and the templates those name in turn) are checked before the first frame.
edit "broken template in a field" templates/SiliconeCubeBig.json '0,/"type": "[A-Za-z]*"/s//"type": "Nope"/' \
  'templates/SiliconeCubeBig.json: /root/components/0/type: expected a known component type ("Nope" is not one)'
edit "broken template two fields away" templates/SiliconeInclusion.json 's/"_wallRenderer"/"_wallRendrer"/' \
  'templates/SiliconeInclusion.json: /root/components/0/fields/_wallRendrer: expected a field declared by SiliconeInclusion'

# Designer values: enumerations, editing ranges, misspelt settings keys, the start scene.
edit "mix type 9" scenes/Game.json 's/"_mixType": 0/"_mixType": 9/' \
  "scenes/Game.json: /objects/1/components/0/fields/_mixType: expected one of the enumeration's values (0, 1, 2, 3, 4)"
edit "error rate 1.5" settings/GameSettings.json 's/"_errorRate": 0/"_errorRate": 1.5/' \
  'settings/GameSettings.json: /_errorRate: expected a number from 0 to 0.99'
edit "load level 0" settings/GameSettings.json 's/"_loadLevel": 1/"_loadLevel": 0/' \
  'settings/GameSettings.json: /_loadLevel: expected a number from 1 to 2147483647'
edit "misspelt settings key" settings/GameSettings.json 's/"_startMoney"/"_startMony"/' \
  'settings/GameSettings.json: /_startMony: expected a field of the record (no such field)'
edit "start scene not listed" settings/GameSettings.json 's/"_startScene": 100/"_startScene": 103/' \
  'settings/GameSettings.json: /_startScene: expected a listed scene to start the game in ("DRAFT_Kestrel" is not in scenes/index.json)'
edit "start scene is the starter" settings/GameSettings.json 's/"_startScene": 100/"_startScene": 99/' \
  'settings/GameSettings.json: /_startScene: expected a listed scene to start the game in ("Starter" is the scene that starts the director)'
edit "start scene no value" settings/GameSettings.json 's/"_startScene": 100/"_startScene": 55/' \
  "settings/GameSettings.json: /_startScene: expected one of the enumeration's values"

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
