#!/usr/bin/env bash
# Plays one toy cycle headless into a WAV, then once more for each sound with its clip swapped for
# silence (the control), and finds each sound in the play by what it adds to the control.
set -uo pipefail
game=$1 finder=$2 script=$3 media=$4 assets=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
render() {  # WAV, assets folder
  (cd "$(dirname "$script")" && "$game" --headless --assets "$2" --script "$script" --data-dir "$work/data-$(basename "$1")" \
    --seed 1 --audio-out "$1") > "$work/out.txt" 2>&1 || { cat "$work/out.txt"; exit 1; }
}
render "$work/play.wav" "$assets"
fail=0
control() {  # sound, clip
  rm -rf "$work/assets" && cp -r "$assets" "$work/assets"
  "$finder" --silence "$work/assets/audio/Silence.wav" || exit 1
  sed -i "s|generated/audio/$2|audio/Silence.wav|g" "$work/assets/scenes/Game.json" "$work/assets/audio/SoundMeta.json"
  render "$work/control-$1.wav" "$work/assets"
  "$finder" "$1" "$work/play.wav" "$work/control-$1.wav" "$media" || fail=1
}
control hum MachineHum.wav
control squish SiliconeSquish.wav
control deformation Deformation.wav
control music GameBG.ogg
exit $fail
