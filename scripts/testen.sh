#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (the test tools too), builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh --tests
# A build folder first made by the play command, before GoogleTest was there, learns of it now.
[ ! -f build/CMakeCache.txt ] || cmake -S . -B build >/dev/null
bash scripts/bauen.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j2 --timeout 600
