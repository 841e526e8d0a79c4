#!/usr/bin/env bash
# A machine whose sound output cannot be opened: the game says so in one line of its own, and the
# sound libraries print nothing. The ALSA device named in OpenAL Soft's settings does not exist, so
# the libraries fail the same way on any machine, sound card or not.
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[general]\ndrivers = alsa\n[alsa]\ndevice = silicone-no-such-device\n' > "$work/alsoft.conf"
# A window (offscreen) opens the sound device; once the game has said so (or after a minute, on a
# slow build), SIGTERM closes it.
env -u ALSOFT_DRIVERS -u ALSOFT_LOGLEVEL ALSOFT_CONF="$work/alsoft.conf" SDL_VIDEODRIVER=offscreen \
  "$game" --size 90x160 --data-dir "$work/data" > "$work/out.txt" 2>&1 &
pid=$!
for _ in $(seq 600); do
  grep -q "Audio:" "$work/out.txt" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 1
kill -TERM "$pid" 2>/dev/null
wait "$pid"
status=$?
# SIGTERM ends a windowed game through its quit path too: status 128 + 15.
if [ "$status" -eq 143 ] && grep -q -x -F "[warning] Audio: no sound device; the game runs silent" "$work/out.txt" \
   && ! grep -q "ALSA lib\|AL lib" "$work/out.txt"; then
  exit 0
fi
echo "status $status"
cat "$work/out.txt"
exit 1
