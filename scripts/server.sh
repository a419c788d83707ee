#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the download server's folder from data/server/katalog.json and serves it on 127.0.0.1.
# Usage: scripts/server.sh [PORT]   (default 8080)
# Play it beside the server with: bash scripts/spielen.sh --server 127.0.0.1:PORT
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "Aufruf: scripts/server.sh [PORT]" >&2
    exit 2
fi
bash scripts/abhaengigkeiten.sh
source scripts/paketverwaltung.sh
pakete_installieren python3
bash scripts/bauen.sh --target katalog
rm -rf build/Server
./build/katalog bauen data/server/katalog.json build/Server --basis "http://127.0.0.1:$port/"
echo "Spielen: bash scripts/spielen.sh --server 127.0.0.1:$port"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/Server
