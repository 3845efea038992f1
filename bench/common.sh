# Shared by the benchmark scripts: the build folder, the bare window (built here,
# with the compiler and Qt of the build), and a scratch folder to run the tool in
# so that its Config.ini never lands in the repository.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
# TOOL_BIN: the programs to measure (another build, for a before-and-after).
bin=${TOOL_BIN:-$build/bin}
[ -x "$bin/dtu-setting" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
bare=$build/bench/bare-window
if [ ! -x "$bare" ] || [ "$root/bench/bare_window.cpp" -nt "$bare" ]; then
  mkdir -p "$build/bench"
  # shellcheck disable=SC2046
  g++ -std=c++17 -O2 -fPIC -I"$root/src" "$root/bench/bare_window.cpp" -o "$bare" \
    $(pkg-config --cflags --libs Qt6Widgets)
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
