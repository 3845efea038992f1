#!/usr/bin/env bash
# dtuctl read against its floor, over a dtu-sim pseudo-terminal. The floor is the
# bare read client (bench/bare_read.cpp): a Qt program with the same libraries that
# opens the port, sends the read request and ends when the reply is whole. Both are
# timed from their start to their end, alternating, RUNS (default 20) each; prints
# the medians and their ratio. A pseudo-terminal is not throttled to the baud rate,
# so what is left over the floor is dtuctl's own work, not the wire's.
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${RUNS:-20}
"$bin/dtu-sim" >"$scratch/sim" 2>/dev/null & sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do [ -s "$scratch/sim" ] && break; sleep 0.1; done
port=$(head -n 1 "$scratch/sim")
now() { date +%s%N; }
cd "$scratch"
for _ in $(seq "$runs"); do
  t0=$(now); "$bin/dtuctl" --port "$port" read >/dev/null; t1=$(now)
  "$bare_read" "$port"; t2=$(now)
  echo "$(( (t1 - t0) / 1000 )) $(( (t2 - t1) / 1000 ))"
done >"$scratch/runs"
tool=$(cut -d" " -f1 "$scratch/runs" | median)
floor=$(cut -d" " -f2 "$scratch/runs" | median)
awk -v t="$tool" -v f="$floor" -v n="$runs" 'BEGIN {
  printf "dtuctl read (median of %d): %.1f ms, bare read client %.1f ms, ratio %.2f\n", n, t/1000, f/1000, t/f }'
