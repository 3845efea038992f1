#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need, when missing.
set -euo pipefail
packages=(
  cmake g++ make pkg-config          # the build
  qt6-base-dev qt6-base-dev-tools    # Qt Core, Gui, Widgets, Network, Test and moc
  qt6-serialport-dev                 # Qt SerialPort for the serial link
  libgl-dev                          # Qt6Gui's CMake package asks for OpenGL headers
  xvfb xauth                         # a virtual display for headless runs and screenshots
  fonts-noto-cjk                     # Chinese captions render instead of boxes
  clang libclang-rt-14-dev           # the fuzz targets: clang with libFuzzer, ASan and UBSan runtimes
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
