#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots of the playfield workshop from the real program under Xvfb with
# openbox: the New dialog; "01 Wiese" being edited (a room drawn as a rectangle outline, a goal
# put in it from the palette, the room copied, pasted on the other side and mirrored, the history
# shown); and the same playfield, its walls drawn into the picture, being tried with F5. Works on
# a copy of the playfield, with temporary settings.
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
# The New dialog, explained in words.
xdotool key ctrl+n
sleep 1
import -window root "$3/werkstatt-neu.png"
xdotool key Escape
sleep 0.5
xdotool key ctrl+g
sleep 0.3
# Cell (x, y) of the 32 x 24 cells of 20 pixels, as the window lays them out.
zelle() { echo "$((110 + 20 * $1 + 10)) $((179 + 20 * $2 + 10))"; }
ziehen() { # FROM_X FROM_Y TO_X TO_Y
    read -r ax ay <<<"$(zelle "$1" "$2")"
    read -r bx by <<<"$(zelle "$3" "$4")"
    xdotool mousemove --window "$fenster" "$ax" "$ay" mousedown 1
    sleep 0.1
    xdotool mousemove --window "$fenster" "$(((ax + bx) / 2))" "$(((ay + by) / 2))"
    sleep 0.1
    xdotool mousemove --window "$fenster" "$bx" "$by"
    sleep 0.1
    xdotool mouseup 1
    sleep 0.2
}
# A room: the wall (2) as a rectangle outline (R), a door, a goal (3) inside with the pencil (B).
xdotool key 2 r
ziehen 2 13 8 19
xdotool key 1 b
ziehen 8 16 8 16
xdotool key 3
ziehen 4 15 4 15
ziehen 6 17 6 17
# Selected (M), copied, pasted on the other side and mirrored (X).
xdotool key m
ziehen 2 13 8 19
xdotool key ctrl+c
read -r px py <<<"$(zelle 23 13)"
xdotool mousemove --window "$fenster" "$px" "$py"
sleep 0.2
xdotool key ctrl+v
sleep 0.2
xdotool key x
sleep 0.2
xdotool mousemove --window "$fenster" 867 681 click 1
xdotool mousemove --window "$fenster" 600 140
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
echo "doc/werkstatt-neu.png, doc/werkstatt.png, doc/werkstatt-probe.png"
