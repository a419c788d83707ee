#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game under Xvfb with openbox, told to end from outside and started twice on one
# folder:
# - SIGTERM, SIGINT and SIGHUP close it as its close box does: exit status 0, "Daten.dat" and
#   "Bestenliste.dat" written, the folder's lock given back;
# - a second start on the folder of a running game says so and ends with status 1 without
#   touching a file of the folder; the first game runs on;
# - the lock of a game that was killed outright does not keep the next one from starting.
# Usage: beenden.sh PATH_TO_ZOLK
set -euo pipefail
zolk=$1
source "$(dirname "$0")/fenstermanager.sh"
testordner_anlegen Xvfb openbox xdotool xwininfo wmctrl
arbeit=$ordner
fenstermanager_starten "$arbeit"
unset QT_QPA_PLATFORM

spielordner="$arbeit/spiel"
mkdir -p "$spielordner/Spielfelder"

# Starts a game on the folder; its pid in `spiel`, its error output in $arbeit/fehler.N.
starten() {
    "$zolk" --ordner "$spielordner" >/dev/null 2>"$arbeit/fehler.$1" &
    spiel=$!
    pids+=($spiel)
}

# Waits for the game's main window to be mapped and to read its files.
fenster_abwarten() {
    fenster_warten "$1" Zolk >/dev/null || { echo "kein Fenster von $1"; exit 1; }
    sleep 1 # the window reads its files once the window manager has framed it
}

# Waits for the process to end; its exit status in `status` ("haengt" when it does not end).
ende_abwarten() {
    status=0
    for _ in $(seq 400); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$1" 2>/dev/null; then status=haengt; return; fi
    wait "$1" || status=$?
}

stand() { (cd "$spielordner" && find . -type f -printf '%p %s %T@\n' | sort); }

fehler=0
lauf=0
for signal in TERM INT HUP; do
    lauf=$((lauf + 1))
    rm -f "$spielordner/Daten.dat" "$spielordner/Bestenliste.dat"
    starten "$lauf"
    fenster_abwarten "$spiel"
    kill -s "$signal" "$spiel"
    ende_abwarten "$spiel"
    echo "SIG$signal: Status $status"
    [ "$status" = 0 ] || { echo "erwartet: Status 0"; fehler=1; }
    for datei in Daten.dat Bestenliste.dat; do
        [ -f "$spielordner/$datei" ] || { echo "SIG$signal: $datei fehlt"; fehler=1; }
    done
    [ ! -e "$spielordner/Zolk.lock" ] || { echo "SIG$signal: die Sperre bleibt liegen"; fehler=1; }
done

# Two games on one folder.
starten erstes
erstes=$spiel
fenster_abwarten "$erstes"
vorher=$(stand)
starten zweites
zweites=$spiel
for _ in $(seq 600); do grep -q "läuft bereits" "$arbeit/fehler.zweites" && break; sleep 0.05; done
grep -q "läuft bereits" "$arbeit/fehler.zweites" || { echo "der zweite Start sagt nichts"; cat "$arbeit/fehler.zweites"; fehler=1; }
# Its message box is answered as a player would.
box=""
for _ in $(seq 200); do
    box=$(xdotool search --all --onlyvisible --pid "$zweites" 2>/dev/null | head -n1 || true)
    [ -n "$box" ] && break
    sleep 0.05
done
if [ -n "$box" ]; then
    sleep 0.3
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
fi
ende_abwarten "$zweites"
echo "Zweiter Start: Status $status"
[ "$status" = 1 ] || { echo "erwartet: Status 1"; fehler=1; }
[ "$(stand)" = "$vorher" ] || { echo "der zweite Start hat Dateien berührt"; diff <(echo "$vorher") <(stand) || true; fehler=1; }
kill -0 "$erstes" 2>/dev/null || { echo "das erste Spiel ist weg"; fehler=1; }

# Killed outright, the first game leaves its lock; the next start takes it over.
kill -9 "$erstes"
wait "$erstes" 2>/dev/null || true
[ -e "$spielordner/Zolk.lock" ] || echo "(keine liegengebliebene Sperre)"
starten drittes
fenster_abwarten "$spiel"
kill -s TERM "$spiel"
ende_abwarten "$spiel"
echo "Nach kill -9: Status $status"
[ "$status" = 0 ] || { echo "erwartet: Status 0"; fehler=1; }
exit $fehler
