#!/usr/bin/env bash
# Takes the README's screenshots from the real game under Xvfb: the menu with a high-score table,
# a game in progress and the playfield selection. Plays on a copy of build/ so that the player's
# own files stay untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh
command -v xdotool >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xdotool >/dev/null
[ -n "${ZOLK_BAU:-}" ] || bash scripts/bauen.sh --target zolk spielfelder
bau=${ZOLK_BAU:-build}
spielplatz=$(mktemp -d)
trap 'rm -rf "$spielplatz"' EXIT
cp -r "$bau"/zolk "$bau"/Spielfelder "$bau"/Sound "$spielplatz"/
mkdir -p doc

cat > "$spielplatz/fotos.sh" <<'INNER'
set -eu
cd "$1"
ziel="$2"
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
import -window root "$ziel/menue.png"
taste a 1
import -window root "$ziel/auswahl.png"
taste Escape 0.5
taste s 1.2; taste space 1.62; taste Up 1.2; taste Left 1.4; taste Down 0.3
import -window root "$ziel/spiel.png"
taste Escape 1
kill "$spiel" 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$spielplatz/fotos.sh" "$spielplatz" "$(pwd)/doc"
echo "doc/menue.png doc/spiel.png doc/auswahl.png"
