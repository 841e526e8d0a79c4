# took NAME START: prints how long a phase took since START ($SECONDS then); CI (.ci/run) also
# collects the lines in $SILICONE_TIMES.
took() {
  local line
  line=$(printf '%-20s %5d s' "$1" $((SECONDS - $2)))
  echo "time: $line"
  [ -z "${SILICONE_TIMES:-}" ] || echo "$line" >>"$SILICONE_TIMES"
}
