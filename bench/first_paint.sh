#!/usr/bin/env bash
# Start to first paint of dtu-setting against a bare Qt window on one virtual
# display, PAIRS (default 20) rounds, each round every program once in turn: this
# build, the bare window and, with BEFORE_BIN, an older build. Prints the medians
# and their ratios to the bare window; also the bare window with one line of text,
# whose first paint loads and draws a font as any window with text must. Each
# program reports the moment of its first paint (DTU_EXIT_AFTER_FIRST_PAINT); the
# time it then takes to end is not counted.
set -euo pipefail
source "$(dirname "$0")/common.sh"
pairs=${PAIRS:-20}
before=${BEFORE_BIN:+$BEFORE_BIN/dtu-setting}
export DTU_EXIT_AFTER_FIRST_PAINT=1 bin bare scratch pairs before
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  paint_us() {
    local t0 stamp
    t0=$(date +%s%N)
    stamp=$("$@" 2>/dev/null | sed -n "s/^first-paint-ns //p")
    [ -n "$stamp" ] || { echo "$1 reported no first paint (built without the hook?)" >&2; exit 1; }
    echo $(( (stamp - t0) / 1000 ))
  }
  cd "$scratch"
  for i in $(seq "$pairs"); do
    line="$(paint_us "$bin/dtu-setting") $(paint_us "$bare") $(paint_us "$bare" --text)"
    [ -n "$before" ] && line="$line $(paint_us "$before")"
    echo "$line"
  done' >"$scratch/rounds"
yard=$(cut -d" " -f2 "$scratch/rounds" | median)
report() { # label, column
  local t; t=$(cut -d" " -f"$2" "$scratch/rounds" | median)
  awk -v l="$1" -v t="$t" -v b="$yard" -v n="$pairs" 'BEGIN {
    printf "%sstart to first paint (median of %d rounds): dtu-setting %.1f ms, bare window %.1f ms, ratio %.2f\n", l, n, t/1000, b/1000, t/b }'
}
report "" 1
[ -n "$before" ] && report "before: " 4
text=$(cut -d" " -f3 "$scratch/rounds" | median)
awk -v t="$text" -v b="$yard" 'BEGIN {
  printf "bare window with a line of text: %.1f ms, ratio %.2f to the bare window\n", t/1000, t/b }'
against_text() { # label, column
  local t; t=$(cut -d" " -f"$2" "$scratch/rounds" | median)
  awk -v l="$1" -v t="$t" -v b="$text" 'BEGIN { printf "%sdtu-setting / bare window with a line of text: %.2f\n", l, t/b }'
}
against_text "" 1
[ -n "$before" ] && against_text "before: " 4
exit 0
