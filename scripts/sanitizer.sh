#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the tests under a sanitizer: `address,undefined` (default) or `thread`.
# Each kind builds into its own folder (build-asan, build-tsan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh --tests
art=${1:-address,undefined}
ordner=build-asan
[ "$art" = thread ] && ordner=build-tsan
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$ordner/build.ninja" ]; then
    cmake -S . -B "$ordner" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLK_SANITIZE="$art" -DZOLK_BENCH=OFF \
        "${launcher[@]}"
fi
cmake --build "$ordner"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=0
cd "$ordner"
if [ "$art" = thread ]; then
    ctest --output-on-failure -R 'Zolk|Kopflos|Klang' --timeout 600
else
    ctest --output-on-failure -j2 --timeout 900
fi
