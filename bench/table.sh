#!/usr/bin/env bash
# The README's benchmark table in one run: each figure for this build and, given an
# older build's bin folder, for that one too, one after the other on the same
# machine. Prints each benchmark's own lines, then the table in Markdown.
#   bench/table.sh [BEFORE_BIN]
# A figure the older build cannot give (it lacks the hook or the program) is "n/a".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
now_bin=${BUILD_DIR:-$root/build}/bin
before_bin=${1:-}
idle_seconds=${IDLE_SECONDS:-60}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() { # label, file, command...
  local label=$1 file=$2; shift 2
  echo "== $label: $*" >&2
  "$@" 2>/dev/null | tee "$out/$file" >&2 || true
}
builds=(now)
[ -n "$before_bin" ] && builds+=(before)
for b in "${builds[@]}"; do
  bin=$now_bin; [ "$b" = before ] && bin=$before_bin
  run "$b" "$b.paint" env TOOL_BIN="$bin" "$root/bench/first_paint.sh"
  run "$b" "$b.idle" env TOOL_BIN="$bin" "$root/bench/idle_wakeups.sh" "$idle_seconds"
  run "$b" "$b.read" env TOOL_BIN="$bin" "$root/bench/dtuctl_read.sh"
done
timing=(reply_timing.sh "$now_bin")
[ -n "$before_bin" ] && timing+=("$before_bin")
run both timing "$root/bench/${timing[0]}" "${timing[@]:1}"
run now latency "$now_bin/reply_latency" 200
run now stall "$now_bin/event_loop_stall" 5

# field N of the line matching PATTERN in FILE, or n/a
pick() { local v; v=$(awk -v p="$2" -v n="$3" '$0 ~ p {print $n; exit}' "$out/$1" 2>/dev/null); echo "${v:-n/a}"; }
paint() { local r; r=$(pick "$1.paint" 'ratio' 'NF'); [ "$r" = n/a ] && echo n/a ||
  echo "$r ($(awk -F'[:,]' '/ratio/ {gsub(/ dtu-setting | ms/, "", $2); gsub(/ bare window | ms/, "", $3); print $2 " / " $3 " ms"}' "$out/$1.paint"))"; }
idle() { pick "$1.idle" 'wake-ups' 7 | tr -d ','; }
read_ratio() { # build, pattern
  local line; line=$(grep -m1 "$2" "$out/$1.read" 2>/dev/null) || { echo n/a; return; }
  awk -F'[:,]' '{gsub(/ ms/, "", $2); gsub(/ bare read client | ms/, "", $3); gsub(/ ratio /, "", $4)
    print $4 " (" $2 " / " $3 " ms)"}' <<<"$line"; }
wire() { awk -v l="$1" -v f="$2" '$1 == l {print $f; exit}' "$out/timing"; }
before() { [ -n "$before_bin" ] && "$1" before "${@:2}" || echo n/a; }

cat <<TABLE

| figure | before | after | command |
|---|---|---|---|
| start to first paint / bare Qt window | $(before paint) | $(paint now) | \`bench/first_paint.sh\` |
| idle wake-ups over ${idle_seconds} s (bare window: $(pick now.idle 'wake-ups' 10 | tr -d ',')) | $(before idle) | $(idle now) | \`bench/idle_wakeups.sh ${idle_seconds}\` |
| dtuctl read / bare read client, reply at 115200 baud | $(before read_ratio 'at 115200') | $(read_ratio now 'at 115200') | \`bench/dtuctl_read.sh\` |
| dtuctl read / bare read client, unthrottled | $(before read_ratio unthrottled) | $(read_ratio now unthrottled) | \`bench/dtuctl_read.sh\` |
| dtuctl read / wire time at 115200 | $([ -n "$before_bin" ] && wire before 6 || echo n/a) | $(wire now 6) | \`bench/reply_timing.sh\` |
| dtuctl set of 8 pages / wire time | $([ -n "$before_bin" ] && wire before 13 || echo n/a) | $(wire now 13) | \`bench/reply_timing.sh\` |
| reply handed over after its last byte, p50 / p99 (ms) | $(pick latency 'quiet gap' 7) / $(pick latency 'quiet gap' 9) | $(pick latency "end mark" 7) / $(pick latency "end mark" 9) | \`build/bin/reply_latency 200\` |
| longest event-loop stall, read all / set-all (ms) | n/a | $(pick stall 'read all' 3) / $(pick stall 'set-all' 2) | \`build/bin/event_loop_stall 5\` |
TABLE
