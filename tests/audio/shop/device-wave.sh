#!/usr/bin/env bash
# By hand (needs xvfb-run, xdotool and sox; runs 30 s of real time): one toy cycle in a real window under
# Xvfb, played on the real device path through OpenAL Soft's wave-writer backend, then each of the
# shop's sounds matched against what the device wrote.
#   tests/audio/shop/device-wave.sh build/silicone-shop build/find_shop_sounds build/generated/audio
set -euo pipefail
game=$(realpath "$1") finder=$(realpath "$2") media=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[general]\ndrivers=wave\n[wave]\nfile=%s/device.wav\n' "$work" > "$work/alsoft.conf"
cat > "$work/cycle.sh" <<'CYCLE'
#!/usr/bin/env bash
# Cube, machine, (mixing and cooldown), machine, bin: screen points of the 720x1280 window.
"$1" --size 720x1280 --data-dir "$2/data" > "$2/game.txt" 2>&1 &
pid=$!
sleep 5
win=$(xdotool search --sync --onlyvisible --pid $pid | head -1)
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }
click 75 765; sleep 0.5; click 360 600; sleep 16; click 360 600; sleep 5; click 640 960; sleep 3
kill -INT $pid; wait $pid
CYCLE
chmod +x "$work/cycle.sh"
xvfb-run -a -s "-screen 0 800x1400x24" env ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/alsoft.conf" \
  "$work/cycle.sh" "$game" "$work"
grep -i "warning\|error" "$work/game.txt" || true
sox "$work/device.wav" -b 16 -r 48000 "$work/device16.wav"
for s in hum squish deformation music; do "$finder" --match "$s" "$work/device16.wav" "$media" || true; done
