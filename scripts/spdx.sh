#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The SPDX line at the top of every source file: C++ sources and headers, CMake files and shell
# scripts under src, tools, tests, bench, fuzz, scripts, cmake and data, and the top CMakeLists.txt.
#   spdx.sh            adds "SPDX-License-Identifier: GPL-3.0-or-later" where it is missing, as the
#                      first line (after a script's #! line); files that have it stay untouched,
#                      so it can run again after every merge
#   spdx.sh --pruefen  changes nothing, lists the files without it and fails if there are any
set -euo pipefail
cd "$(dirname "$0")/.."
lizenz="SPDX-License-Identifier: GPL-3.0-or-later"
pruefen=0
case "${1:-}" in
    "") ;;
    --pruefen) pruefen=1 ;;
    *) echo "Aufruf: scripts/spdx.sh [--pruefen]" >&2; exit 2 ;;
esac

quellen() {
    echo CMakeLists.txt
    find src tools tests bench fuzz scripts cmake data -type f \
        \( -name '*.cpp' -o -name '*.h' -o -name 'CMakeLists.txt' -o -name '*.cmake' -o -name '*.sh' \) | sort
}

fehlend=0
while IFS= read -r datei; do
    # Within the first lines: a script's #! line may stand before it.
    head -n 3 "$datei" | grep -q "SPDX-License-Identifier:" && continue
    if [ "$pruefen" -eq 1 ]; then
        echo "ohne SPDX-Zeile: $datei"
        fehlend=1
        continue
    fi
    case "$datei" in
        *.cpp | *.h) zeile="// $lizenz" ;;
        *) zeile="# $lizenz" ;;
    esac
    neu=$(mktemp "$datei.XXXXXX")
    if head -n 1 "$datei" | grep -q '^#!'; then
        { head -n 1 "$datei"; echo "$zeile"; tail -n +2 "$datei"; } >"$neu"
    else
        { echo "$zeile"; cat "$datei"; } >"$neu"
    fi
    chmod --reference="$datei" "$neu"
    mv "$neu" "$datei"
    echo "ergänzt: $datei"
done < <(quellen)
exit $fehlend
