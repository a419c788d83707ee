#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build/zolk_<version>_<arch>.deb: installs what the build needs,
# builds the game into build/ and packs what `cmake --install` installs under /usr.
# Install it with: sudo apt-get install ./build/zolk_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh --tests
bash scripts/bauen.sh
(cd build && cpack -G DEB >/dev/null)
ls -1 build/zolk_*.deb
