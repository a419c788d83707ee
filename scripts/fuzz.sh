#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, ASan and UBSan into ./build-fuzz and runs each one.
# Usage: scripts/fuzz.sh [seconds per target, default 120] [target ...]
# ZOLK_FUZZ_LAEUFE=N ends each target after N executions instead (the time still bounds it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh --tests
sekunden=${1:-120}
shift || true
if [ ! -f build-fuzz/build.ninja ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLK_FUZZ=ON \
        "${launcher[@]}"
fi
ziele=("$@")
if [ ${#ziele[@]} -eq 0 ]; then
    cmake --build build-fuzz
    mapfile -t ziele < <(find build-fuzz/fuzz -maxdepth 1 -type f -executable -printf '%f\n' | sort)
else
    cmake --build build-fuzz --target "${ziele[@]}"
fi
laeufe=()
[ -n "${ZOLK_FUZZ_LAEUFE:-}" ] && laeufe=(-runs="$ZOLK_FUZZ_LAEUFE")
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for ziel in "${ziele[@]}"; do
    korpus=build-fuzz/korpus/$ziel
    mkdir -p "$korpus"
    [ -d "fuzz/saat/$ziel" ] && cp -n fuzz/saat/"$ziel"/* "$korpus"/ 2>/dev/null || true
    echo "== $ziel: $sekunden s ${laeufe[*]}"
    ./build-fuzz/fuzz/"$ziel" "$korpus" -max_total_time="$sekunden" "${laeufe[@]}" -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix=build-fuzz/"$ziel"- 2>&1 | grep -E 'stat::|ERROR|SUMMARY|Done' || true
done
