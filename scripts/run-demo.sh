#!/usr/bin/env bash
# Installs what is missing, builds, starts a simulated device (dtu-sim) on a
# pseudo-terminal, binds COM1 to it and opens dtu-setting on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
bin=${BUILD_DIR:-$root/build}/bin

demo=${DTU_DEMO_DIR:-$root/build/demo}
mkdir -p "$demo"
link="$demo/dtu-sim-tty"
"$bin/dtu-sim" --link "$link" ${DTU_SIM_ARGS:-} &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done

# The demo folder's Config.ini binds COM1 to the simulator; everything else the tool keeps.
if ! grep -qi '^\[Ports\]' "$demo/Config.ini" 2>/dev/null; then
  printf '[Ports]\nCOM1=%s\n' "$link" >> "$demo/Config.ini"
fi
cd "$demo"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under xvfb-run (nothing will be visible)."
  xvfb-run -a "$bin/dtu-setting"
else
  "$bin/dtu-setting"
fi
