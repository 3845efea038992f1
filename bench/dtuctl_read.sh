#!/usr/bin/env bash
# dtuctl read against its floor, over dtu-sim pseudo-terminals. The floor is the
# bare read client (bench/bare_read.cpp): a Qt program with the serial library that
# opens the port, sends the read request and ends when the reply is whole. Each is
# timed from its start to its end, RUNS (default 20) rounds, each round every
# program once in turn (with BEFORE_BIN, an older dtuctl too); prints the medians
# and their ratios to the floor twice: with the device's reply at the pace of a
# 115200-baud line (dtu-sim --paced, as on a real wire), and as fast as a
# pseudo-terminal goes (what is left over the floor is then dtuctl's own work).
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${RUNS:-20}
now() { date +%s%N; }
sims=()
trap 'kill "${sims[@]}" 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch"
timed() { local t0; t0=$(now); "$@" >/dev/null; echo $(( ($(now) - t0) / 1000 )); }
for pace in paced unpaced; do
  flag=(); [ "$pace" = paced ] && flag=(--paced)
  # The device is this build's simulator whichever dtuctl is measured.
  "$build/bin/dtu-sim" "${flag[@]}" >"$scratch/sim-$pace" 2>/dev/null & sims+=($!)
  for _ in $(seq 50); do [ -s "$scratch/sim-$pace" ] && break; sleep 0.1; done
  port=$(head -n 1 "$scratch/sim-$pace")
  for _ in $(seq "$runs"); do
    line="$(timed "$bin/dtuctl" --port "$port" read) $(timed "$bare_read" "$port")"
    [ -n "${BEFORE_BIN:-}" ] && line="$line $(timed "$BEFORE_BIN/dtuctl" --port "$port" read)"
    echo "$line"
  done >"$scratch/runs-$pace"
  floor=$(cut -d" " -f2 "$scratch/runs-$pace" | median)
  label="at 115200 baud"; [ "$pace" = unpaced ] && label="unthrottled"
  report() { # prefix, column
    local t; t=$(cut -d" " -f"$2" "$scratch/runs-$pace" | median)
    awk -v p="$1" -v t="$t" -v f="$floor" -v n="$runs" -v l="$label" 'BEGIN {
      printf "%sdtuctl read %s (median of %d): %.1f ms, bare read client %.1f ms, ratio %.2f\n", p, l, n, t/1000, f/1000, t/f }'
  }
  report "" 1
  [ -n "${BEFORE_BIN:-}" ] && report "before: " 3
done
exit 0
