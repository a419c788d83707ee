#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build/zolk_<version>_<arch>.deb: installs only what building and
# packing need (no test tools), builds only what goes into the package (no tests, no benchmarks)
# in build/paket with the flags dpkg-buildflags gives (hardening=+all), and packs what
# `cmake --install` installs under /usr, stripped as Debian strips.
# Install it with: sudo apt-get install ./build/zolk_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh --paket
for werkzeug in cmake cpack dpkg-buildflags dpkg-shlibdeps file strip objdump; do
    command -v "$werkzeug" >/dev/null || { echo "paket.sh: $werkzeug fehlt" >&2; exit 1; }
done
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
bau=build/paket
if [ ! -f "$bau/build.ninja" ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLK_TESTS=OFF -DZOLK_BENCH=OFF \
        "${launcher[@]}"
fi
cmake --build "$bau"
(cd "$bau" && cpack -G DEB -B "$PWD/.." >/dev/null)
rm -rf build/_CPack_Packages
ls -1 build/zolk_*.deb
