#!/usr/bin/env bash
# Builds the Debian package dtu-setting_<version>_<arch>.deb into build-deb/ (or
# $PKG_DIR): a release build installed under /usr, packed by CPack; its
# dependencies come from dpkg-shlibdeps. Install it with
#   sudo apt-get install ./build-deb/dtu-setting_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PKG_DIR:-$root/build-deb}
desktop-file-validate "$root/packaging/dtu-setting.desktop"
# AppStream: errors stop the build; its warnings (the id is not reverse-DNS) are shown.
report=$(appstreamcli validate --no-net "$root/packaging/dtu-setting.metainfo.xml" || true)
echo "$report"
if grep -q '^E:' <<<"$report"; then exit 1; fi
# Debian's hardening flags (fortified functions, full RELRO with bind-now); CMake reads them at the
# first configure.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DDTU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/dtu-setting_*.deb
