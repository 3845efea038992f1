# Shared by the benchmark scripts: the build folder, the bare window (built here,
# with the compiler and Qt of the build), and a scratch folder to run the tool in
# so that its Config.ini never lands in the repository.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
# TOOL_BIN: the programs to measure (another build, for a before-and-after).
bin=${TOOL_BIN:-$build/bin}
[ -x "$bin/dtu-setting" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
# The yardsticks, built here: the bare window, and the bare read client (dtuctl's floor).
bare=$build/bench/bare-window
bare_read=$build/bench/bare-read
build_yardstick() { # source, binary, pkg-config modules...
  local source=$root/bench/$1 binary=$2; shift 2
  # Rebuilt when it or the first-paint hook it includes changed.
  if [ ! -x "$binary" ] || [ -n "$(find "$source" "$root"/src/gui/*first_paint*.h -newer "$binary")" ]; then
    mkdir -p "$build/bench"
    # shellcheck disable=SC2046
    g++ -std=c++17 -O2 -fPIC -I"$root/src" "$source" -o "$binary" $(pkg-config --cflags --libs "$@")
  fi
}
build_yardstick bare_window.cpp "$bare" Qt6Widgets
build_yardstick bare_read.cpp "$bare_read" Qt6Core Qt6SerialPort
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
