#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ (or $FUZZ_BUILD_DIR) and runs each for SECONDS (default 10) on its
# seed corpus in fuzz/corpus/NAME, printing the executions of each. New inputs go to
# a scratch corpus, never into the repository. Exit status: nonzero when any target
# found a crash, a leak or a broken property (its input is kept in the build folder
# as crash-*; copy it into fuzz/corpus/NAME once the fault is fixed).
set -euo pipefail
seconds=${1:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
cmake -S "$root" -B "$build" -DDTU_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
mkdir -p "$build/findings"
failed=()
printf '%-28s %12s %10s %s\n' target executions exec/s result
for bin in "$build"/bin/fuzz_*; do
  name=$(basename "$bin")
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  work="$build/corpus/${name#fuzz_}"
  mkdir -p "$work"
  log="$build/findings/$name.log"
  result=ok
  # Qt's plugin and locale state is process-wide; the leak check sees no leaks of ours
  # in it, so it stays on.
  if ! (cd "$build/findings" && QT_QPA_PLATFORM=offscreen "$bin" -max_total_time="$seconds" \
        -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" "$seeds") >"$log" 2>&1; then
    result="FINDING (see $log)"
    failed+=("$name")
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  printf '%-28s %12s %10s %s\n' "$name" "${runs:-?}" "${speed:-?}" "$result"
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]}"
  for f in "${failed[@]}"; do grep -m3 -E 'ERROR|property broken|runtime error' "$build/findings/$f.log" || true; done
  exit 1
fi
echo "No findings."
