#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ (or $FUZZ_BUILD_DIR) and runs each for SECONDS (default 10) on its
# seed corpus in fuzz/corpus/NAME, printing the executions of each. New inputs go to
# a scratch corpus, never into the repository. Exit status: nonzero when any target
# found a crash, a leak or a broken property (its input is kept in the build folder
# as crash-*; copy it into fuzz/corpus/NAME once the fault is fixed). FUZZ_JOBS=N runs
# N targets at once.
set -euo pipefail
seconds=${1:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
# -O1 with line tables: quick to build, fast enough to fuzz, and stack traces name lines.
cmake -S "$root" -B "$build" -DDTU_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
mkdir -p "$build/findings"
rm -f "$build/findings"/*.result
# FUZZ_JOBS targets run at once (default 1: the figures are then per target alone).
jobs=${FUZZ_JOBS:-1}
run_target() {
  local bin=$1 name seeds work
  name=$(basename "$bin")
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  work="$build/corpus/${name#fuzz_}"
  mkdir -p "$work"
  # The scratch corpus first: libFuzzer adds new inputs to the first folder only.
  if (cd "$build/findings" && QT_QPA_PLATFORM=offscreen "$bin" -max_total_time="$seconds" \
        -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" "$seeds") \
        >"$build/findings/$name.log" 2>&1; then
    echo ok >"$build/findings/$name.result"
  else
    echo finding >"$build/findings/$name.result"
  fi
}
targets=("$build"/bin/fuzz_*)
for bin in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$bin" &
done
wait
failed=()
printf '%-26s %12s %10s %s\n' target executions exec/s result
for bin in "${targets[@]}"; do
  name=$(basename "$bin")
  log="$build/findings/$name.log"
  result=$(cat "$build/findings/$name.result" 2>/dev/null || echo missing)
  [ "$result" = ok ] || { failed+=("$name"); result="FINDING (see $log)"; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  printf '%-26s %12s %10s %s\n' "$name" "${runs:-?}" "${speed:-?}" "$result"
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]}"
  for f in "${failed[@]}"; do grep -m3 -E 'ERROR|property broken|runtime error' "$build/findings/$f.log" || true; done
  exit 1
fi
echo "No findings."
