#!/usr/bin/env bash
# Start to first paint of dtu-setting against a bare Qt window, in pairs, on one
# virtual display: prints both medians and their ratio. PAIRS (default 20).
set -euo pipefail
source "$(dirname "$0")/common.sh"
pairs=${PAIRS:-20}
export DTU_EXIT_AFTER_FIRST_PAINT=1 bin bare scratch pairs
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  now() { date +%s%N; }
  cd "$scratch"
  for i in $(seq "$pairs"); do
    t0=$(now); "$bin/dtu-setting" >/dev/null 2>&1; t1=$(now)
    "$bare" >/dev/null 2>&1; t2=$(now)
    echo "$(( (t1 - t0) / 1000 )) $(( (t2 - t1) / 1000 ))"
  done' >"$scratch/pairs"
tool=$(cut -d" " -f1 "$scratch/pairs" | median)
yard=$(cut -d" " -f2 "$scratch/pairs" | median)
awk -v t="$tool" -v b="$yard" -v n="$pairs" 'BEGIN {
  printf "start to first paint (median of %d pairs): dtu-setting %.1f ms, bare window %.1f ms, ratio %.2f\n", n, t/1000, b/1000, t/b }'
