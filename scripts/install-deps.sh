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
  libasio-dev                        # standalone Asio (header-only): dtu-relay's epoll event loops
  libhiredis-dev                     # Redis client for dtu-relay --cluster (asynchronous, on the relay's loop)
  redis-server                       # the cluster tests start their own Redis on a loopback port
  qt6-translations-l10n              # Qt's own buttons and dialogs in Chinese (and a test of them)
  dpkg-dev                           # scripts/package.sh: dpkg-shlibdeps finds the package's dependencies
  desktop-file-utils appstream       # scripts/package.sh checks the desktop file and the AppStream data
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
