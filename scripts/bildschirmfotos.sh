#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots from the real game under Xvfb: the menu with a high-score table,
# a game in progress, the playfield selection, and a playfield downloaded from the project's own
# download server with its picture list; the menu and the game once more on a screen at 200 %
# (menue@2x.png, spiel@2x.png). Plays on copies of build/ so that the player's own files stay
# untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh --tests
[ -n "${ZOLK_BAU:-}" ] || bash scripts/bauen.sh --target zolk spielfelder katalog
bau=${ZOLK_BAU:-build}
spielplatz=$(mktemp -d)
trap 'rm -rf "$spielplatz"' EXIT
cp -r "$bau"/zolk "$bau"/Spielfelder "$bau"/Sound "$spielplatz"/
mkdir -p doc

cat > "$spielplatz/fotos.sh" <<'INNER'
set -eu
cd "$1"
ziel="$2"
# "@2x" for the pictures at 200 %, which leave out the selection.
endung="${3:-}"
./zolk &
spiel=$!
fenster=""
for _ in $(seq 50); do
    fenster=$(xdotool search --name '^Zolk$' 2>/dev/null | head -1 || true)
    [ -n "$fenster" ] && break
    sleep 0.2
done
sleep 1.5
taste() { xdotool key --window "$fenster" "$1"; sleep "${2:-0.3}"; }
# A short game on the first playfield (Wiese, 250 ms a step): seven steps right, then up onto
# the apple, then stop.
taste s 1; taste space 1.62; taste Up 1.5; taste Escape 1.5
# The name prompt has the keyboard focus.
if xdotool search --name 'Eingabe des Spielernamen' >/dev/null 2>&1; then
    xdotool type "Zolkmeister"; sleep 0.3
    xdotool key Return; sleep 1
fi
import -window root "$ziel/menue$endung.png"
if [ -z "$endung" ]; then
    taste a 1
    import -window root "$ziel/auswahl.png"
    taste Escape 0.5
fi
taste s 1.2; taste space 1.62; taste Up 1.2; taste Left 1.4; taste Down 0.3
import -window root "$ziel/spiel$endung.png"
taste Escape 1
kill "$spiel" 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$spielplatz/fotos.sh" "$spielplatz" "$(pwd)/doc"
# The same at 200 %: the screen has twice the pixels, the game the same logical size, on a
# fresh copy of the game folder.
mkdir -p "$spielplatz/doppelt"
cp -r "$bau"/zolk "$bau"/Spielfelder "$bau"/Sound "$spielplatz/doppelt/"
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2048x1536x24" \
    bash "$spielplatz/fotos.sh" "$spielplatz/doppelt" "$(pwd)/doc" "@2x"

# The download server on a free port, and a game folder without local playfields: its play list
# is the server's catalogue, which starts with "Winter".
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$bau"/katalog bauen data/server/katalog.json "$spielplatz/server" --basis "http://127.0.0.1:$port/" >/dev/null
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$spielplatz/server" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$spielplatz"' EXIT
mkdir -p "$spielplatz/netz/Spielfelder"
cp -r "$bau"/zolk "$bau"/Sound "$spielplatz/netz/"
cat > "$spielplatz/netzfoto.sh" <<'INNER'
set -eu
cd "$1"
./zolk --server "127.0.0.1:$3" &
spiel=$!
fenster=""
for _ in $(seq 50); do
    fenster=$(xdotool search --name '^Zolk$' 2>/dev/null | head -1 || true)
    [ -n "$fenster" ] && break
    sleep 0.2
done
sleep 2
xdotool key --window "$fenster" s; sleep 2
import -window root "$2/netz.png"
xdotool key --window "$fenster" Escape; sleep 0.5
kill "$spiel" 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$spielplatz/netzfoto.sh" "$spielplatz/netz" "$(pwd)/doc" "$port"
echo "doc/menue.png doc/spiel.png doc/auswahl.png doc/netz.png doc/menue@2x.png doc/spiel@2x.png"
