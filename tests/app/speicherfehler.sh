#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game under Xvfb with openbox on a user folder that cannot take a file: a read-only
# mount and a full one (a small tmpfs filled up). The start says so in a box that names the
# folder, the game plays on, M tells of "Eigenes.ini" at once; a signal then ends the game with
# a non-zero status and the failed saves on the standard error output. The mounts need root
# (skipped otherwise) and are taken down at the end. With BILDER set, screenshots go there.
# Usage: speicherfehler.sh PATH_TO_ZOLK
set -uo pipefail
zolk=$1
[ "$(id -u)" -eq 0 ] || { echo "braucht root (mount)"; exit 77; }
source "$(dirname "$0")/fenstermanager.sh"
testordner_anlegen Xvfb openbox xdotool xwininfo wmctrl
arbeit=$ordner
einhaengen=()
aushaengen() {
    local punkt
    for punkt in "${einhaengen[@]}"; do umount "$punkt" 2>/dev/null || umount -l "$punkt" 2>/dev/null || true; done
    testordner_raeumen
}
trap aushaengen EXIT
fenstermanager_starten "$arbeit"
unset QT_QPA_PLATFORM
source "$(dirname "$0")/pruefen.sh"

# A user folder on its own tmpfs: "schreibgeschuetzt" mounted read-only, "voll" filled up.
mkdir -p "$arbeit/schreibgeschuetzt" "$arbeit/voll"
mount -t tmpfs -o size=1m tmpfs "$arbeit/schreibgeschuetzt" || exit 77
einhaengen+=("$arbeit/schreibgeschuetzt")
mkdir -p "$arbeit/schreibgeschuetzt/zolk/Spielfelder"
mount -o remount,ro "$arbeit/schreibgeschuetzt"
mount -t tmpfs -o size=64k tmpfs "$arbeit/voll" || exit 77
einhaengen+=("$arbeit/voll")
mkdir -p "$arbeit/voll/zolk/Spielfelder"
dd if=/dev/zero of="$arbeit/voll/fuellung" bs=4k 2>/dev/null || true

# Waits for a visible window of the game with exactly this title; its id in `box`.
box_warten() { # PID TITLE
    box=$(fenster_warten "$1" "$2" 200) || box=""
}

for fall in schreibgeschuetzt voll; do
    spielordner="$arbeit/$fall/zolk"
    "$zolk" --ordner "$spielordner" >/dev/null 2>"$arbeit/fehler.$fall" &
    spiel=$!
    pids+=($spiel)
    fenster_warten "$spiel" Zolk >/dev/null || { echo "$fall: kein Fenster"; cat "$arbeit/fehler.$fall"; exit 1; }
    # The start: a box under "Dateifehler", answered as a player would.
    box_warten "$spiel" Dateifehler
    pruefen "$fall: keine Meldung beim Start" test -n "$box"
    [ -n "${BILDER:-}" ] && import -window root "$BILDER/start-$fall.png"
    if [ -n "$box" ]; then
        sleep 0.3
        xdotool windowactivate --sync "$box" 2>/dev/null || true
        xdotool key Return
        sleep 0.5
    fi
    hauptfenster=$(fenster_warten "$spiel" Zolk)
    xdotool windowactivate --sync "$hauptfenster" 2>/dev/null || true
    sleep 0.3
    # The sound switch: told at once.
    xdotool key m
    box_warten "$spiel" Dateifehler
    pruefen "$fall: M sagt nichts" test -n "$box"
    [ -n "${BILDER:-}" ] && import -window root "$BILDER/m-$fall.png"
    # A signal with the box open: the box goes, the game ends, the status says that files were
    # not saved, the standard error output which.
    kill -s TERM "$spiel"
    status=0
    for _ in $(seq 100); do kill -0 "$spiel" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$spiel" 2>/dev/null; then status=haengt; else wait "$spiel" || status=$?; fi
    echo "$fall: Status $status"
    sed 's/^/  /' "$arbeit/fehler.$fall"
    pruefen "$fall: Status $status statt 1" test "$status" = 1
    for datei in Daten.dat Bestenliste.dat; do
        pruefen "$fall: $datei nicht gemeldet" grep -qF "Fehler beim speichern der Datei: $spielordner/$datei" "$arbeit/fehler.$fall"
    done
done
exit $fehler
