#!/usr/bin/env bash
# dtuctl read against the protocol's floor, over a dtu-sim pseudo-terminal: the
# floor is a minimal client (python, no Qt) that opens the port, sends the read
# request 7B 94 00 00 7C and reads until the 0x91 reply is whole; the floor is that
# exchange, timed from the port's opening to the reply's last byte. dtuctl is timed
# from its start to its end. RUNS (default 20) alternating runs; medians and their
# ratio.
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${RUNS:-20}
"$bin/dtu-sim" >"$scratch/sim" 2>/dev/null & sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do [ -s "$scratch/sim" ] && break; sleep 0.1; done
port=$(head -n 1 "$scratch/sim")
cat >"$scratch/floor.py" <<'PY'
import os, sys, time, tty
start = time.perf_counter()
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
os.write(fd, bytes.fromhex("7B9400007C"))
got = b""
while len(got) < 4 or len(got) < 5 + (got[2] << 8 | got[3]):
    got += os.read(fd, 4096)
print(int((time.perf_counter() - start) * 1e6))
PY
now() { date +%s%N; }
for _ in $(seq "$runs"); do
  t0=$(now); "$bin/dtuctl" --port "$port" read >/dev/null; t1=$(now)
  echo "$(( (t1 - t0) / 1000 )) $(python3 -S "$scratch/floor.py" "$port")"
done >"$scratch/runs"
tool=$(cut -d" " -f1 "$scratch/runs" | median)
floor=$(cut -d" " -f2 "$scratch/runs" | median)
awk -v t="$tool" -v f="$floor" -v n="$runs" 'BEGIN {
  printf "dtuctl read (median of %d): %.1f ms, protocol floor %.1f ms, ratio %.2f\n", n, t/1000, f/1000, t/f }'
