#!/usr/bin/env bash
# Wake-ups while idle: dtu-setting and a bare Qt window side by side on one virtual
# display, their context switches (every thread) counted over SECONDS (default 60)
# after a settling time. Prints both counts and their ratio.
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds=${SECONDS_IDLE:-${1:-60}}
export bin bare scratch seconds
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  # One line a thread: its id and its context switches so far.
  switches() {
    for t in /proc/$1/task/*; do
      awk -v t="${t##*/}" "/ctxt_switches/ {n += \$2} END {print t, n+0}" "$t/status" 2>/dev/null || true
    done
  }
  # The switches of the threads alive at both counts (a thread that ended or began
  # between them is not idle work of the program).
  woken() { awk "NR == FNR {a[\$1] = \$2; next} (\$1 in a) {n += \$2 - a[\$1]} END {print n+0}" "$1" "$2"; }
  cd "$scratch"
  "$bin/dtu-setting" >/dev/null 2>&1 & tool=$!
  "$bare" >/dev/null 2>&1 & yard=$!
  sleep 5
  switches $tool >t0; switches $yard >b0
  sleep "$seconds"
  switches $tool >t1; switches $yard >b1
  kill $tool $yard; sleep 1; kill -9 $tool $yard 2>/dev/null || true; wait 2>/dev/null || true
  echo "$(woken t0 t1) $(woken b0 b1)"' >"$scratch/counts"
read -r tool yard <"$scratch/counts"
awk -v t="$tool" -v b="$yard" -v s="$seconds" 'BEGIN {
  r = (b > 0) ? sprintf("%.2f", t/b) : (t > 0 ? "inf (bare window: 0)" : "1.00 (both 0)")
  printf "idle wake-ups over %d s: dtu-setting %d, bare window %d, ratio %s\n", s, t, b, r }'
