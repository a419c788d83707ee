#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU time of the real game under Xvfb: over 20 s in the menu, then over 20 s of an attempt at
# 100 ms steps ("13 Irrgarten", the bundled playfield of that period, alone in the play list; the
# arrow keys turn the snake every second). Reads utime + stime of the game's process from
# /proc/PID/stat before and after each span and prints the share of one core.
# ZOLK_MESSDAUER sets the span in seconds; ZOLK_BAU a build folder other than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh --tests
[ -n "${ZOLK_BAU:-}" ] || bash scripts/bauen.sh --target zolk spielfelder
bau=${ZOLK_BAU:-build}
dauer=${ZOLK_MESSDAUER:-20}
spielplatz=$(mktemp -d)
trap 'rm -rf "$spielplatz"' EXIT
mkdir -p "$spielplatz/Spielfelder"
cp "$bau/zolk" "$spielplatz/"
[ -d "$bau/Sound" ] && cp -r "$bau/Sound" "$spielplatz/"
cp "$bau/Spielfelder/13 Irrgarten.spf" "$spielplatz/Spielfelder/"

cat > "$spielplatz/messen.sh" <<'INNER'
set -eu
cd "$1"
dauer="$2"
./zolk &
spiel=$!
fenster=""
for _ in $(seq 100); do
    fenster=$(xdotool search --name '^Zolk$' 2>/dev/null | head -1 || true)
    [ -n "$fenster" ] && break
    sleep 0.2
done
[ -n "$fenster" ] || { echo "no window" >&2; kill "$spiel"; exit 1; }
takte=$(getconf CLK_TCK)
# utime + stime of the game, in clock ticks.
cpu() { awk '{ print $14 + $15 }' "/proc/$spiel/stat"; }
anteil() { # ticks before, ticks after, seconds
    awk -v a="$1" -v b="$2" -v t="$takte" -v s="$3" 'BEGIN { printf "%.2f %% of one core (%d ticks of 1/%d s in %.1f s)\n", (b - a) / t / s * 100, b - a, t, s }'
}
sleep 3 # the start and its first paints are over
a=$(cpu); t0=$(date +%s.%N)
sleep "$dauer"
b=$(cpu); t1=$(date +%s.%N)
echo "menu:    $(anteil "$a" "$b" "$(echo "$t1 - $t0" | bc)")"

xdotool key --window "$fenster" s; sleep 1
xdotool key --window "$fenster" space; sleep 0.5
a=$(cpu); t0=$(date +%s.%N)
ende=$(echo "$t0 + $dauer" | bc)
tasten=(Down Left Up Right)
i=0
while [ "$(echo "$(date +%s.%N) < $ende - 1" | bc)" = 1 ]; do
    sleep 1
    xdotool key --window "$fenster" "${tasten[$((i % 4))]}"
    i=$((i + 1))
done
while [ "$(echo "$(date +%s.%N) < $ende" | bc)" = 1 ]; do sleep 0.05; done
b=$(cpu); t1=$(date +%s.%N)
echo "attempt: $(anteil "$a" "$b" "$(echo "$t1 - $t0" | bc)")"
kill "$spiel"
wait "$spiel" 2>/dev/null || true
INNER

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$spielplatz/messen.sh" "$spielplatz" "$dauer"
