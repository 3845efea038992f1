#!/usr/bin/env bash
# dtuctl read against its floor, over dtu-sim pseudo-terminals. The floor is the
# bare read client (bench/bare_read.cpp): a Qt program with the serial library that
# opens the port, sends the read request and ends when the reply is whole. Both are
# timed from their start to their end, alternating, RUNS (default 20) each; prints
# the medians and their ratio twice: with the device's reply at the pace of a
# 115200-baud line (dtu-sim --paced, as on a real wire), and as fast as a
# pseudo-terminal goes (what is left over the floor is then dtuctl's own work).
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${RUNS:-20}
now() { date +%s%N; }
sims=()
trap 'kill "${sims[@]}" 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch"
for pace in paced unpaced; do
  flag=(); [ "$pace" = paced ] && flag=(--paced)
  # The device is this build's simulator whichever dtuctl is measured.
  "$build/bin/dtu-sim" "${flag[@]}" >"$scratch/sim-$pace" 2>/dev/null & sims+=($!)
  for _ in $(seq 50); do [ -s "$scratch/sim-$pace" ] && break; sleep 0.1; done
  port=$(head -n 1 "$scratch/sim-$pace")
  for _ in $(seq "$runs"); do
    t0=$(now); "$bin/dtuctl" --port "$port" read >/dev/null; t1=$(now)
    "$bare_read" "$port"; t2=$(now)
    echo "$(( (t1 - t0) / 1000 )) $(( (t2 - t1) / 1000 ))"
  done >"$scratch/runs-$pace"
  tool=$(cut -d" " -f1 "$scratch/runs-$pace" | median)
  floor=$(cut -d" " -f2 "$scratch/runs-$pace" | median)
  label="at 115200 baud"; [ "$pace" = unpaced ] && label="unthrottled"
  awk -v t="$tool" -v f="$floor" -v n="$runs" -v l="$label" 'BEGIN {
    printf "dtuctl read %s (median of %d): %.1f ms, bare read client %.1f ms, ratio %.2f\n", l, n, t/1000, f/1000, t/f }'
done
