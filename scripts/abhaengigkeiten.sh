#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing; does nothing when all are there.
#   abhaengigkeiten.sh          what building the game and playing it need
#   abhaengigkeiten.sh --paket  that and what packing the Debian package needs (dpkg-dev)
#   abhaengigkeiten.sh --tests  that and the test tools: GoogleTest, Google Benchmark, clang for
#                               the fuzzers, the proxy, nginx, Xvfb, the window manager, the X
#                               tools, the package checks
# All wait for the package manager's lock (scripts/paketverwaltung.sh). The tests start their
# own nginx and tinyproxy on 127.0.0.1: the system services these packages bring are stopped
# and disabled when this script installed them (one the machine had before stays as it was).
set -euo pipefail
source "$(dirname "$0")/paketverwaltung.sh"
spielen=(cmake ninja-build g++ ccache qt6-base-dev qt6-multimedia-dev libgl-dev libcurl4-openssl-dev libsdl2-dev
         libxcb1-dev pkg-config qt6-translations-l10n fonts-dejavu-core)
testen=(clang libclang-rt-14-dev libgtest-dev libbenchmark-dev xvfb xauth imagemagick tinyproxy openbox
        xdotool x11-utils wmctrl dpkg-dev desktop-file-utils appstream lintian librsvg2-bin python3
        nginx openssl)
paket=(dpkg-dev)
case "${1:-}" in
    "") pakete_installieren "${spielen[@]}" ;;
    --paket) pakete_installieren "${spielen[@]}" "${paket[@]}" ;;
    --tests)
        pakete_installieren "${spielen[@]}" "${paket[@]}" "${testen[@]}"
        dienste_stilllegen nginx tinyproxy ;;
    *) echo "Aufruf: scripts/abhaengigkeiten.sh [--paket | --tests]" >&2; exit 2 ;;
esac
