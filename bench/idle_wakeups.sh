#!/usr/bin/env bash
# Wake-ups while idle: dtu-setting, a bare Qt window and, with BEFORE_BIN, an older
# dtu-setting side by side on one virtual display, their context switches (every
# thread) counted over SECONDS (default 60) after a settling time (SETTLE seconds,
# default 5). Prints the counts and their ratios to the bare window.
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds=${SECONDS_IDLE:-${1:-60}}
settle=${SETTLE:-5}
before=${BEFORE_BIN:+$BEFORE_BIN/dtu-setting}
export bin bare scratch seconds settle before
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
  programs=("$bin/dtu-setting" "$bare"); [ -n "$before" ] && programs+=("$before")
  pids=()
  for i in "${!programs[@]}"; do # each in a folder of its own: its own Config.ini
    mkdir -p "$scratch/run$i"
    (cd "$scratch/run$i" && exec "${programs[$i]}" >/dev/null 2>&1) & pids+=($!)
  done
  sleep "$settle"
  for i in "${!pids[@]}"; do switches "${pids[$i]}" >"$scratch/s0-$i"; done
  sleep "$seconds"
  for i in "${!pids[@]}"; do switches "${pids[$i]}" >"$scratch/s1-$i"; done
  kill "${pids[@]}"; sleep 1; kill -9 "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true
  for i in "${!pids[@]}"; do printf "%s " "$(woken "$scratch/s0-$i" "$scratch/s1-$i")"; done; echo' >"$scratch/counts"
read -r tool yard old <"$scratch/counts"
report() { # label, count
  awk -v l="$1" -v t="$2" -v b="$yard" -v s="$seconds" -v w="$settle" 'BEGIN {
    r = (b > 0) ? sprintf("%.2f", t/b) : (t > 0 ? "inf (bare window: 0)" : "1.00 (both 0)")
    printf "%sidle wake-ups over %d s: dtu-setting %d, bare window %d, ratio %s, counted from %d s after start\n", l, s, t, b, r, w }'
}
report "" "$tool"
[ -n "$before" ] && report "before: " "$old"
exit 0
