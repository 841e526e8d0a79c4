#!/usr/bin/env bash
# Builds the game with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or
# $SANITIZE_BUILD_DIR) and runs every test there, the random-play soak included, then the
# real-window test under a virtual X display.
# Leaks inside system modules the game does not own are suppressed (scripts/lsan.supp); everything
# else a sanitizer finds fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${SANITIZE_BUILD_DIR:-build-asan}
# The media the tools make do not depend on the sanitizers: where the normal build is set up, its
# generated/ is brought up to date and used, and the tools are not built here again.
media=
if [ -f build/CMakeCache.txt ]; then
  cmake --build build -j"$(nproc)" --target silicone-media
  media=$PWD/build/generated
fi
# -O1, as the sanitizers advise, and line tables only (-g1): reports still name file and line, and the
# build takes about half the compiler time of -O2 -g. lld links the instrumented tests several times
# faster than the default linker.
flags="-O1 -g1 -DNDEBUG"
BUILD_DIR=$dir BUILD_TYPE=RelWithDebInfo SETUP_LABEL="sanitizer " scripts/setup.sh -DSILICONE_SANITIZE=ON \
  -DSILICONE_BENCH=OFF -DSILICONE_MEDIA_DIR="$media" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
source scripts/took.sh
start=$SECONDS
trap 'took "sanitizer suite" "$start"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# intercept_tls_get_addr=0: with it on, LeakSanitizer tracks the dynamic TLS of the graphics driver's
# modules and, after some frames, its tracer reads a bogus block there and crashes at exit ("Tracer
# caught signal 11" after "DTLS ... at 0x16b3-...", every time for VariantTest.AtMostTwoFramesWaitInTheDriver).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SILICONE_SOAK_LINES=${SILICONE_SOAK_LINES:-3000}
root=$PWD
cd "$dir"
if ! ctest --output-on-failure --timeout 900 -j"$(nproc)" "$@"; then
  # LeakSanitizer's own tracer can crash while it stops the threads at exit on a loaded machine
  # ("Tracer caught signal", after the test itself passed). Only tests that failed that way run once
  # more; any other failure stands.
  log=Testing/Temporary/LastTest.log
  while IFS=: read -r _ name; do
    section=$(awk -v t=" Testing: $name" 'substr($0, length($0) - length(t) + 1) == t {on = 1} on {print} on && /end time:/ {exit}' "$log")
    if ! grep -q "Tracer caught signal" <<<"$section" || ! grep -q "^\[  PASSED  \]" <<<"$section"; then
      echo "test-sanitize: $name failed"
      exit 1
    fi
    echo "test-sanitize: $name passed but LeakSanitizer's tracer crashed at exit: running it again"
  done <Testing/Temporary/LastTestsFailed.log
  ctest --rerun-failed --output-on-failure --timeout 900
fi
# The window path: ctest runs every test offscreen, so the real-window tests (one and four samples)
# run here on their own.
out=$(env -u SDL_VIDEODRIVER "$root/scripts/xvfb.sh" ./test_render --gtest_filter='*WindowedShowcase.*' 2>&1) || {
  echo "$out"
  exit 1
}
if ! grep -q "^\[  PASSED  \] 2 tests" <<<"$out" || grep -q "SKIPPED" <<<"$out"; then
  echo "$out"
  echo "test-sanitize: the real-window test did not run"
  exit 1
fi
