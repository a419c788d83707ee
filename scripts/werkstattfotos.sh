#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots of the playfield workshop from the real program under Xvfb with
# openbox: "01 Wiese" being edited (a wall drawn by a mouse drag, the grid shown) and the same
# playfield, its new wall drawn into the picture, being tried with F5. Works on a copy of the playfield, with temporary settings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh
[ -n "${ZOLK_BAU:-}" ] || bash scripts/bauen.sh --target zolk-werkstatt spielfelder
bau=${ZOLK_BAU:-build}
platz=$(mktemp -d)
trap 'rm -rf "$platz"' EXIT
cp "$bau/Spielfelder/01 Wiese.spf" "$platz/Wiese.spf"
mkdir -p doc

cat > "$platz/fotos.sh" <<'INNER'
set -eu
export HOME="$1" XDG_CONFIG_HOME="$1/konfiguration" XDG_DATA_HOME="$1/daten"
openbox --config-file /dev/null >/dev/null 2>&1 &
sleep 1
"$2" "$1/Wiese.spf" >/dev/null 2>&1 &
programm=$!
fenster=""
for _ in $(seq 100); do
    fenster=$(xdotool search --onlyvisible --name 'Zolk Werkstatt' 2>/dev/null | head -1 || true)
    [ -n "$fenster" ] && break
    sleep 0.1
done
sleep 1.5
xdotool windowmove "$fenster" 0 0
sleep 0.5
xdotool key ctrl+g
sleep 0.3
# A wall across the meadow, drawn with the pencil.
xdotool mousemove --window "$fenster" 330 330 mousedown 1
for x in $(seq 340 10 520); do xdotool mousemove --window "$fenster" "$x" 330; sleep 0.02; done
xdotool mouseup 1
xdotool mousemove --window "$fenster" 470 330
sleep 0.8
import -window "$fenster" "$3/werkstatt.png"
# The wall drawn into the playfield picture (Spielfeld, Mauern ins Spielfeldbild zeichnen), then tried.
xdotool key alt+s
sleep 0.4
xdotool key m
sleep 0.5
xdotool key F5
sleep 1
xdotool key space
sleep 1.3
xdotool key Down
sleep 1.2
import -window "$fenster" "$3/werkstatt-probe.png"
xdotool key Escape
sleep 0.3
kill "$programm" 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1280x860x24" bash "$platz/fotos.sh" "$platz" "$(realpath "$bau/zolk-werkstatt")" "$(pwd)/doc"
echo "doc/werkstatt.png, doc/werkstatt-probe.png"
