#!/usr/bin/env bash
# Wall time per device of `dtuctl read` and of a `dtuctl set` that writes eight
# pages, against dtu-sim on a pseudo-terminal, as a ratio to the time their bytes
# need on the wire at 115200 baud (10 bits a byte). With a second bin folder (an
# older build), both are measured in the same run, alternating.
#   bench/reply_timing.sh [BIN_DIR [BEFORE_BIN_DIR]] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
now=${1:-$root/build/bin}
before=${2:-}
rounds=${3:-7}
tty=$(mktemp -u /tmp/dtu-bench-XXXXXX)
fields=(Edit3=46 Edit16=internet ComboBox8=5 Memo3=a Memo4=b Edit97=x Edit98=y Edit99=host)

"$now/dtu-sim" --link "$tty" >/dev/null 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null; rm -f "$tty"' EXIT
for _ in $(seq 50); do [ -e "$tty" ] && break; sleep 0.1; done

# Bytes on the wire: the read request and reply; for the set also each page frame
# and its 5-byte answer.
block=$("$now/dtu-sim" --print-items | tr -cd '0-9A-Fa-f' | wc -c)
read_bytes=$((5 + 5 + block / 2))
frames=$("$now/dtuctl" --port "$tty" --dry-run set "${fields[@]}" | sed -n 's/^Send: //p')
pages=$(printf '%s\n' "$frames" | grep -c .)
frame_bytes=$(printf '%s\n' "$frames" | tr -d ' \n' | wc -c)
set_bytes=$((read_bytes + frame_bytes / 2 + 5 * pages))
wire() { echo "scale=6; $1 * 10 / 115200" | bc; }

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
time_one() { # bin, command...
  local bin=$1; shift
  local t0 t1
  t0=$(date +%s.%N)
  "$bin/dtuctl" --port "$tty" "$@" >/dev/null
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc
}

declare -A samples
labels=(now)
[ -n "$before" ] && labels+=(before)
for _ in $(seq "$rounds"); do
  for label in "${labels[@]}"; do
    bin=$now; [ "$label" = before ] && bin=$before
    samples[$label-read]+="$(time_one "$bin" read) "
    samples[$label-set]+="$(time_one "$bin" set "${fields[@]}") "
  done
done

printf 'wire time at 115200 baud: read %s s (%d bytes), set of %d pages %s s (%d bytes)\n' \
  "$(wire $read_bytes)" "$read_bytes" "$pages" "$(wire $set_bytes)" "$set_bytes"
for label in "${labels[@]}"; do
  r=$(printf '%s\n' ${samples[$label-read]} | median)
  s=$(printf '%s\n' ${samples[$label-set]} | median)
  printf '%-7s read %.3f s = %5.1f x wire   set %.3f s = %5.1f x wire   (median of %d)\n' "$label" \
    "$r" "$(echo "$r / $(wire $read_bytes)" | bc -l)" "$s" "$(echo "$s / $(wire $set_bytes)" | bc -l)" "$rounds"
done
