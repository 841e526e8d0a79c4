#!/usr/bin/env bash
# Runs a command under a virtual X display of its own: scripts/xvfb.sh COMMAND [ARGS...].
# The server picks a free display number itself (-displayfd), so runs side by side never share or
# race for one, and it never resets (-noreset): a server that resets when its last client leaves
# refuses a client that connects during the reset. XVFB_SCREEN sets the screen (1280x1024x24).
set -euo pipefail
dir=$(mktemp -d -t silicone-xvfb.XXXXXX)
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# One cookie for server and client; the server takes every entry of its file, whatever display.
cookie=$(mcookie)
touch "$dir/auth"
xauth -q -f "$dir/auth" add :0 . "$cookie"
mkfifo "$dir/ready"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -auth "$dir/auth" \
  3>"$dir/ready" >"$dir/log" 2>&1 &
pid=$!
# The number arrives once the server accepts connections; end of file means it stopped first.
if ! read -r -t 60 number <"$dir/ready" || [ -z "$number" ]; then
  echo "xvfb: the X server did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
xauth -q -f "$dir/auth" add ":$number" . "$cookie"
set +e
DISPLAY=":$number" XAUTHORITY="$dir/auth" "$@"
rc=$?
set -e
exit "$rc"
