#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real game under Xvfb (1024 x 768) with the openbox window manager in a temporary
# program folder, reads the window's outer frame, closes it through the window manager (so that
# "Daten.dat" is written) and starts it again three times. The first start must put the frame at
# 920 x 710 at (52, 14); every restart must bring it back exactly there. Last, the window is asked
# to shrink to 100 x 100 and must stop at its outer minimum of 460 x 365.
# Usage: fensterplatz.sh PATH_TO_ZOLK
set -euo pipefail
zolk=$1
source "$(dirname "$0")/fenstermanager.sh"
testordner_anlegen Xvfb openbox xdotool xwininfo wmctrl

# The game reads its files beside its executable: a copy in the temporary folder.
cp "$zolk" "$ordner/zolk"

fenstermanager_starten "$ordner"

unset QT_QPA_PLATFORM

starten() {
    "$ordner/zolk" >/dev/null 2>&1 &
    spiel=$!
    pids+=($spiel)
    local fenster
    fenster=$(fenster_warten "$spiel" Zolk) || { echo "kein Fenster"; exit 1; }
    stillstehen "$fenster" >/dev/null
    sleep 0.3
    geometrie=$(aussen "$fenster")
    if [ "${1:-}" = klein ]; then
        wmctrl -i -r "$fenster" -e 0,-1,-1,100,100
        sleep 0.5
        klein=$(aussen "$fenster")
    fi
    # Closed through the window manager, as the close box does.
    wmctrl -i -c "$fenster"
    for _ in $(seq 600); do kill -0 "$spiel" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$spiel" 2>/dev/null; then echo "das Spiel endet nicht"; exit 1; fi
    [ -f "$ordner/Daten.dat" ] || { echo "Daten.dat fehlt"; exit 1; }
}

fehler=0
starten
echo "Start 1: $geometrie"
if [ "$geometrie" != "920x710+52+14" ]; then
    echo "erwartet beim ersten Start: 920x710+52+14"
    fehler=1
fi
erster=$geometrie
for lauf in 2 3 4; do
    [ "$lauf" = 4 ] && starten klein || starten
    echo "Start $lauf: $geometrie"
    if [ "$geometrie" != "$erster" ]; then
        echo "erwartet wie beim ersten Start: $erster"
        fehler=1
    fi
done
echo "Kleinste Größe: $klein"
if [ "${klein%%+*}" != "460x365" ]; then
    echo "erwartet: 460x365"
    fehler=1
fi
exit $fehler
