#!/usr/bin/env bash
# Wake-ups while idle: dtu-setting and a bare Qt window side by side on one virtual
# display, their context switches (every thread) counted over SECONDS (default 60)
# after a settling time. Prints both counts and their ratio.
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds=${SECONDS_IDLE:-${1:-60}}
export bin bare scratch seconds
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  switches() { cat /proc/$1/task/*/status 2>/dev/null | awk "/ctxt_switches/ {n += \$2} END {print n+0}"; }
  cd "$scratch"
  "$bin/dtu-setting" >/dev/null 2>&1 & tool=$!
  "$bare" >/dev/null 2>&1 & yard=$!
  sleep 5
  t0=$(switches $tool); b0=$(switches $yard)
  sleep "$seconds"
  t1=$(switches $tool); b1=$(switches $yard)
  kill $tool $yard; sleep 1; kill -9 $tool $yard 2>/dev/null || true; wait 2>/dev/null || true
  echo "$((t1 - t0)) $((b1 - b0))"' >"$scratch/counts"
read -r tool yard <"$scratch/counts"
awk -v t="$tool" -v b="$yard" -v s="$seconds" 'BEGIN {
  r = (b > 0) ? sprintf("%.2f", t/b) : (t > 0 ? "inf (bare window: 0)" : "1.00 (both 0)")
  printf "idle wake-ups over %d s: dtu-setting %d, bare window %d, ratio %s\n", s, t, b, r }'
