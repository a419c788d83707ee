#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real workshop under Xvfb (1024 x 768) with the openbox window manager on a playfield
# file given on the command line: its window must come up with the file's name in its title and
# the keyboard focus, F5 must start a try in it and Esc end the try; closed through the window
# manager (nothing changed, so no prompt) it must end and keep its frame for the next start,
# which must come back to the same place and size.
# Usage: fenstermanager.sh PATH_TO_ZOLK_WERKSTATT PLAYFIELD.spf
set -euo pipefail
werkstatt=$1
spielfeld=$2
for werkzeug in Xvfb openbox xdotool xwininfo wmctrl; do
    command -v "$werkzeug" >/dev/null || { echo "fehlt: $werkzeug (scripts/abhaengigkeiten.sh)"; exit 1; }
done

ordner=$(mktemp -d)
pids=()
aufraeumen() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$ordner"
}
trap aufraeumen EXIT
cp "$spielfeld" "$ordner/Probe.spf"
export HOME=$ordner XDG_CONFIG_HOME=$ordner/konfiguration XDG_DATA_HOME=$ordner/daten

source "$(dirname "$0")/../app/fenstermanager.sh"
fenstermanager_starten "$ordner"
unset QT_QPA_PLATFORM

fehler=0
starten() {
    "$werkstatt" "$ordner/Probe.spf" >"$ordner/ausgabe" 2>&1 &
    programm=$!
    pids+=($programm)
    fenster=""
    for _ in $(seq 600); do
        fenster=$(xdotool search --all --onlyvisible --pid "$programm" --name 'Probe.spf.*Zolk Werkstatt' 2>/dev/null |
            head -n1 || true)
        [ -n "$fenster" ] && break
        sleep 0.05
    done
    [ -n "$fenster" ] || { echo "kein Fenster mit dem Dateinamen"; cat "$ordner/ausgabe"; exit 1; }
    local vorher="" jetzt
    for _ in $(seq 100); do
        sleep 0.1
        jetzt=$(aussen "$fenster")
        [ "$jetzt" = "$vorher" ] && break
        vorher=$jetzt
    done
    geometrie=$jetzt
    for _ in $(seq 100); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$fenster" ] && break; sleep 0.05; done
    if [ "$(xdotool getactivewindow 2>/dev/null)" != "$fenster" ]; then
        echo "das Fenster hat den Fokus nicht"
        fehler=1
    fi
}

beenden() {
    wmctrl -i -c "$fenster"
    for _ in $(seq 600); do kill -0 "$programm" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$programm" 2>/dev/null; then echo "die Werkstatt endet nicht"; exit 1; fi
}

starten
erster=$geometrie
echo "Start 1: $geometrie"
# The try: F5 writes its playfield into a folder of its own, Esc ends it; the program stays.
titel() { xdotool getwindowname "$fenster"; }
warten_auf_titel() { # PATTERN
    for _ in $(seq 100); do [[ "$(titel)" == $1 ]] && return 0; sleep 0.05; done
    return 1
}
xdotool key F5
warten_auf_titel 'Probespiel: *' || { echo "F5 startet kein Probespiel: $(titel)"; fehler=1; }
xdotool key space
sleep 0.5
xdotool key Escape
warten_auf_titel 'Probe.spf*' || { echo "Esc kehrt nicht zurück: $(titel)"; fehler=1; }
kill -0 "$programm" 2>/dev/null || { echo "die Werkstatt endete beim Probespiel"; cat "$ordner/ausgabe"; exit 1; }
beenden
einstellungen="$XDG_CONFIG_HOME/Zolk/Zolk Werkstatt.conf"
[ -f "$einstellungen" ] || { echo "keine Einstellungen geschrieben"; exit 1; }
grep -q 'Probe.spf' "$einstellungen" || { echo "die Datei fehlt unter den zuletzt geöffneten"; fehler=1; }

starten
echo "Start 2: $geometrie"
if [ "$geometrie" != "$erster" ]; then
    echo "erwartet wie beim ersten Start: $erster"
    fehler=1
fi
beenden
exit $fehler
