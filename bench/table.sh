#!/usr/bin/env bash
# The README's benchmark table in one run: each figure for this build and, given an
# older build's bin folder, for that one too, measured side by side (each benchmark
# runs both builds in turn, round by round). Prints each benchmark's own lines,
# then the table in Markdown.
#   bench/table.sh [BEFORE_BIN]
# A figure the older build cannot give (it lacks the program) is "n/a".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
now_bin=${BUILD_DIR:-$root/build}/bin
before_bin=${1:-}
idle_seconds=${IDLE_SECONDS:-60}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() { # file, command...
  local file=$1; shift
  echo "== $*" >&2
  "$@" 2>/dev/null | tee "$out/$file" >&2 || true
}
export BEFORE_BIN=$before_bin
run paint "$root/bench/first_paint.sh"
run idle "$root/bench/idle_wakeups.sh" "$idle_seconds"
run read "$root/bench/dtuctl_read.sh"
run timing "$root/bench/reply_timing.sh" "$now_bin" $before_bin
run latency "$now_bin/reply_latency" 200
run stall "$now_bin/event_loop_stall" 5

# A figure of a benchmark's line: file, the line's start, awk program on its fields.
field() { local v; v=$(grep -m1 "^$2" "$out/$1" 2>/dev/null | sed 's/^before: //' | awk -F'[:,]' "$3"); echo "${v:-n/a}"; }
# "ratio (tool / yardstick ms)" from a line "...: tool T ms, yardstick Y ms, ratio R..."
ratio() { field "$1" "$2" '{gsub(/[^0-9.]/, "", $2); gsub(/[^0-9.]/, "", $3); gsub(/ ratio /, "", $4)
                            print $4 " (" $2 " / " $3 " ms)"}'; }
count() { field idle "$1" '{gsub(/[^0-9]/, "", $2); print $2}'; }
words() { awk -v l="$2" -v f="$3" '$1 == l {print $f; exit}' "$out/$1" 2>/dev/null || true; }
either() { [ -n "$before_bin" ] && "$@" || echo n/a; }

cat <<TABLE

| figure | before | after | command |
|---|---|---|---|
| start to first paint / bare Qt window | $(either ratio paint 'before: start') | $(ratio paint start) | \`bench/first_paint.sh\` |
| start to first paint / bare window with a line of text | $(either field paint 'before: dtu-setting /' '{print $2}') | $(field paint 'dtu-setting /' '{print $2}') | \`bench/first_paint.sh\` |
| idle wake-ups over ${idle_seconds} s (bare window: $(field idle idle '{gsub(/[^0-9]/, "", $3); print $3}')) | $(either count 'before: idle') | $(count idle) | \`bench/idle_wakeups.sh ${idle_seconds}\` |
| dtuctl read / bare read client, reply at 115200 baud | $(either ratio read 'before: dtuctl read at') | $(ratio read 'dtuctl read at') | \`bench/dtuctl_read.sh\` |
| dtuctl read / bare read client, unthrottled | $(either ratio read 'before: dtuctl read unthrottled') | $(ratio read 'dtuctl read unthrottled') | \`bench/dtuctl_read.sh\` |
| dtuctl read / wire time at 115200 | $(either words timing before 6) | $(words timing now 6) | \`bench/reply_timing.sh\` |
| dtuctl set of 8 pages / wire time | $(either words timing before 13) | $(words timing now 13) | \`bench/reply_timing.sh\` |
| reply handed over after its last byte, p50 / p99 (ms) | $(words latency after 7) / $(words latency after 9) (quiet gap) | $(words latency at 7) / $(words latency at 9) | \`build/bin/reply_latency 200\` |
| longest event-loop stall, read all / set-all (ms) | n/a | $(words stall read 3) / $(words stall set-all 2) | \`build/bin/event_loop_stall 5\` |
TABLE
