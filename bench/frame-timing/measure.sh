#!/usr/bin/env bash
# The windowed game's frame rate on a small machine without a GPU: a real window under Xvfb, the
# game and the X server pinned to two cores (the preparing run as well), two rasteriser threads,
# everything bought, the window opening on the shop. Prints the game's frame-timing reports (one per
# period) and a summary over the measured periods: frames per second and the largest
# 95th-percentile frame time of any period (an upper bound of the whole run's).
#
#   bench/frame-timing/measure.sh [--seconds N] [--period S] [--cores LIST] [--build DIR] [-- GAME OPTIONS]
#
# The first period (start-up and the scene load) is left out.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=60 period=10 cores=0,1 build=build
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --period) period=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--seconds N] [--period S] [--cores LIST] [--build DIR] [-- GAME OPTIONS]" >&2; exit 2 ;;
  esac
done
game="$build/silicone-shop"
[ -x "$game" ] || { echo "measure: no $game (build first)" >&2; exit 2; }
threads=$(echo "$cores" | tr ',' '\n' | wc -l)

data=$(mktemp -d)
out=$(mktemp)
trap 'rm -rf "$data" "$out"' EXIT
taskset -c "$cores" "$game" --headless --seed 1 --data-dir "$data" --script bench/frame-timing/buy-everything.txt >/dev/null

periods=$(( (seconds + period - 1) / period ))
runtime=$(( (periods + 1) * period + 2 ))
echo "measure: $game $* (cores $cores, LP_NUM_THREADS=$threads, ${periods} x ${period} s after one left out)"
echo "measure: load $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LP_NUM_THREADS=$threads \
  taskset -c "$cores" xvfb-run -a -s "-noreset -screen 0 1280x1024x24" \
  timeout -s INT "$runtime" "$game" --scene Game --data-dir "$data" --frame-timing "$period" "$@" \
  >"$out" 2>&1 || true
grep -E '^(render:|frame timing:)' "$out" || { echo "measure: the game printed no frame timing:" >&2; tail -20 "$out" >&2; exit 1; }
grep '^frame timing:' "$out" | tail -n +2 | head -n "$periods" | awk '
  { fps += $3; n++; p = $7; if (p > worst) worst = p }
  END { if (n) printf "measure: %d periods, %.1f fps on average, 95th percentile at most %.2f ms\n", n, fps / n, worst }'
