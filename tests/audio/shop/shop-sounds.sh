#!/usr/bin/env bash
# Plays a scenario headless into a WAV, then once more for each sound with its clip swapped for
# silence (the control), and finds each sound in the play by what it adds to the control. The music
# goes first: a sound marked with a + (the game's answers to the player) must stand at least 4 dB above
# it while it is heard; the loops and the soft knock sit under it. Nothing of the play may go past full
# scale (the game says so when it does). The play runs 1.5 s past the script,
# so that a sound made at its end is heard whole.
#   shop-sounds.sh GAME FINDER MEDIA_DIR ASSETS_DIR SCRIPT music:GameBG.ogg [+]SOUND:CLIP...
set -uo pipefail
game=$1 finder=$2 media=$3 assets=$4 script=$5
shift 5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The scenario's own "#args" line (a developer scene to open, say) goes on the command line.
args=$(sed -n 's/^#args //p' "$script" | head -n1)
# The scenario runs in place (its includes are relative to it), then the extra wait.
printf 'include %s\nwait 1.5\n' "$(realpath "$script")" >"$work/script.txt"
render() {  # WAV, assets folder
  (cd "$(dirname "$script")" && "$game" --headless $args --assets "$2" --script "$work/script.txt" --data-dir "$work/data-$(basename "$1")" \
    --seed 1 --audio-out "$1") > "$work/out.txt" 2>&1 || { cat "$work/out.txt"; exit 1; }
}
render "$work/play.wav" "$assets"
fail=0
if grep "were clipped" "$work/out.txt"; then fail=1; fi
above=()
for pair in "$@"; do
  loud=()
  if [ "${pair:0:1}" = + ]; then
    pair=${pair:1}
    [ ${#above[@]} -gt 0 ] || { echo "shop-sounds: $pair is to be measured against the music, which was not"; exit 1; }
    loud=("${above[@]}")
  fi
  sound=${pair%%:*} clip=${pair#*:}
  rm -rf "$work/assets" && cp -r "$assets" "$work/assets"
  "$finder" --silence "$work/assets/audio/Silence.wav" || exit 1
  sed -i "s|generated/audio/$clip|audio/Silence.wav|g" "$work/assets/scenes/Game.json" "$work/assets/audio/SoundMeta.json"
  render "$work/control-$sound.wav" "$work/assets"
  line=$("$finder" "$sound" "$work/play.wav" "$work/control-$sound.wav" "$media" "${loud[@]}") || fail=1
  echo "$line"
  if [ "$sound" = music ]; then
    heard=$(sed -n 's/.*, \(-\?[0-9.]*\) dBFS while heard.*/\1/p' <<<"$line")
    [ -n "$heard" ] && above=(--above "$(awk -v m="$heard" 'BEGIN { print m + 4 }')")
  fi
done
exit $fail
