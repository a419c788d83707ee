#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need; does nothing when all are there.
set -euo pipefail
pakete=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev qt6-multimedia-dev libgtest-dev
        libbenchmark-dev xvfb xauth imagemagick fonts-dejavu-core ccache libgl-dev tinyproxy
        openbox xdotool x11-utils wmctrl dpkg-dev desktop-file-utils appstream librsvg2-bin
        nginx openssl)
fehlend=()
for p in "${pakete[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
    echo "Installiere: ${fehlend[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${fehlend[@]}" >/dev/null
fi
