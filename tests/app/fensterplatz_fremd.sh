#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game under Xvfb with openbox: a place saved on a larger screen (1920 x 1080, the window
# at its lower right) or at another scale is used on a 1024 x 768 screen only where the window
# fits; otherwise the window comes centred on the screen, at a size that fits. A place that fits
# comes back as it was.
# Usage: fensterplatz_fremd.sh PATH_TO_ZOLK
set -euo pipefail
zolk=$1
source "$(dirname "$0")/fenstermanager.sh"
testordner_anlegen Xvfb openbox xdotool xwininfo wmctrl
source "$(dirname "$0")/pruefen.sh"
cp "$zolk" "$ordner/zolk"
mkdir -p "$ordner/Spielfelder"
unset QT_QPA_PLATFORM

# Ends the Xvfb and openbox of the last fenstermanager_starten.
anzeige_beenden() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    pids=()
}

# Starts the game (ENV... before it), reads its outer frame into `geometrie` once it stands
# still, moves it first when asked (`--nach WxH+X+Y`), and closes it through the window manager.
starten() {
    local nach=""
    [ "${1:-}" = --nach ] && { nach=$2; shift 2; }
    env "$@" "$ordner/zolk" >/dev/null 2>"$ordner/fehler" &
    local spiel=$!
    pids+=($spiel)
    local fenster
    fenster=$(fenster_warten "$spiel" Zolk) || { echo "kein Fenster"; cat "$ordner/fehler"; exit 1; }
    geometrie=$(stillstehen "$fenster")
    if [ -n "$nach" ]; then
        local groesse=${nach%%+*} ort=${nach#*+}
        wmctrl -i -r "$fenster" -e "0,${ort%%+*},${ort#*+},${groesse%%x*},${groesse#*x}"
        geometrie=$(stillstehen "$fenster")
    fi
    wmctrl -i -c "$fenster"
    for _ in $(seq 600); do kill -0 "$spiel" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$spiel" 2>/dev/null; then echo "das Spiel endet nicht"; exit 1; fi
}

# Whether the frame WxH+X+Y lies wholly on a screen of W2 x H2.
liegt_auf() { # GEOMETRY SCREEN_W SCREEN_H
    local g=$1 w h x y
    w=${g%%x*}; g=${g#*x}; h=${g%%+*}; g=${g#*+}; x=${g%%+*}; y=${g#*+}
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$2" ] && [ $((y + h)) -le "$3" ]
}
liegt_nicht_auf() { ! liegt_auf "$@"; }
# Whether the frame stands in the middle of a screen of W2 x H2 (within a few pixels).
mittig() { # GEOMETRY SCREEN_W SCREEN_H
    local g=$1 w h x y
    w=${g%%x*}; g=${g#*x}; h=${g%%+*}; g=${g#*+}; x=${g%%+*}; y=${g#*+}
    local dx=$(((2 * x + w) - $2)) dy=$(((2 * y + h) - $3))
    [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]
}

# A place at the lower right of a large screen.
fenstermanager_starten "$ordner" 1920x1080
starten --nach 920x710+960+330
echo "auf 1920 x 1080 gespeichert: $geometrie"
pruefen "der Platz auf dem großen Schirm liegt außerhalb von 1024 x 768" liegt_nicht_auf "$geometrie" 1024 768
anzeige_beenden

fenstermanager_starten "$ordner"
starten
echo "auf 1024 x 768: $geometrie"
pruefen "der Platz vom großen Schirm liegt auf 1024 x 768" liegt_auf "$geometrie" 1024 768
pruefen "und in der Mitte" mittig "$geometrie" 1024 768
mitte=$geometrie
# Saved there, it fits and comes back as it was.
starten
echo "wieder auf 1024 x 768: $geometrie"
pruefen "ein passender Platz bleibt" test "$geometrie" = "$mitte"

# At scale 2 the screen holds 512 x 384 logical pixels: the place saved at scale 1 does not fit.
starten QT_SCALE_FACTOR=2
echo "bei Maßstab 2: $geometrie"
pruefen "bei Maßstab 2 liegt das Fenster auf dem Schirm" liegt_auf "$geometrie" 1024 768
# A place saved at scale 2, at scale 1 again: it fits (in smaller pixels) and stays on the screen.
starten
echo "danach bei Maßstab 1: $geometrie"
pruefen "der Platz von Maßstab 2 liegt bei Maßstab 1 auf dem Schirm" liegt_auf "$geometrie" 1024 768
# Placed at the right edge at scale 1, then started at scale 2.
starten --nach 920x710+100+50
starten QT_SCALE_FACTOR=2
echo "bei Maßstab 2 nach einem Platz bei Maßstab 1: $geometrie"
pruefen "auch dann liegt das Fenster auf dem Schirm" liegt_auf "$geometrie" 1024 768
[ "$fehler" -eq 0 ] && echo "Fensterplätze von fremden Schirmen und Maßstäben geprüft"
exit $fehler
