#!/usr/bin/env bash
# Runs the relay benchmark at 1,000, 10,000 and 50,000 device connections. The
# largest needs a descriptor limit above 51,000 for the relay and for the bench
# (it holds both ends); as root this raises it, otherwise run with N under it.
#   NS="1000 10000" bench/run-relay-bench.sh            # chosen sizes
#   NS=10000 bench/run-relay-bench.sh --cluster          # two nodes over a Redis of its own
#   bench/run-relay-bench.sh --threads 2                 # the relay on two loops
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${BUILD_DIR:-$root/build}/bin
ulimit -n 120000 2>/dev/null || { ulimit -n "$(ulimit -Hn)"; echo "ulimit -n stays at $(ulimit -n): N above it fails" >&2; }
exec "$bin/relay_bench" "$@" ${NS:-1000 10000 50000}
