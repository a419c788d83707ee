#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game started ten times on a folder that holds a player's own copies of its files and
# the new files of saves a killed game left: the copies stay through every start, the leftovers
# go at the first; a second game started while one runs deletes nothing (the new file may be the
# running game's). Offscreen, each game ended by SIGTERM as a logout ends it.
# Usage: spielerdateien.sh PATH_TO_ZOLK
set -uo pipefail
zolk=$1
arbeit=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$arbeit"' EXIT
source "$(dirname "$0")/pruefen.sh"
spiel=$arbeit/spiel
mkdir -p "$spiel/Spielfelder"
export QT_QPA_PLATFORM=offscreen HOME=$arbeit XDG_DATA_HOME=$arbeit/daten

# Starts a game on the folder; its pid in `pid`.
starten() {
    "$zolk" --ordner "$spiel" >/dev/null 2>>"$arbeit/fehler" &
    pid=$!
    pids+=($pid)
    for _ in $(seq 200); do [ -e "$spiel/Zolk.lock" ] && break; sleep 0.05; done
    sleep 0.3
}
beenden() {
    kill -TERM "$1" 2>/dev/null
    for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
    wait "$1" 2>/dev/null
}

eigene=(Bestenliste.dat.backup Bestenliste.dat.sicher Daten.dat.kopie1 Eigenes.ini.2024ok Daten.dat.bak
        Daten.dat.a1B2c3 Bestenliste.dat.Zz9999 .Daten.dat.zolk-neu.abc12)
reste=(.Daten.dat.zolk-neu.a1B2c3 .Bestenliste.dat.zolk-neu.Zz9999 .Eigenes.ini.zolk-neu.000000)
for datei in "${eigene[@]}"; do echo "$datei" >"$spiel/$datei"; done

# While a game runs, a second start deletes nothing.
starten
erstes=$pid
for datei in "${reste[@]}"; do echo "$datei" >"$spiel/$datei"; done
# (Its message box waits for a player: it is ended after a moment.)
timeout 5 "$zolk" --ordner "$spiel" >/dev/null 2>"$arbeit/zweites"
pruefen "der zweite Start sagt, dass das Spiel läuft" grep -q "läuft bereits" "$arbeit/zweites"
for datei in "${reste[@]}"; do pruefen "$datei bleibt beim zweiten Start" test -e "$spiel/$datei"; done
beenden "$erstes"

for start in $(seq 10); do
    starten
    beenden "$pid"
done
for datei in "${eigene[@]}"; do
    pruefen "$datei bleibt nach zehn Starts" test "$(cat "$spiel/$datei" 2>/dev/null)" = "$datei"
done
for datei in "${reste[@]}"; do pruefen "$datei ist weg" test ! -e "$spiel/$datei"; done
neu=$(find "$spiel" -maxdepth 1 -regextype posix-extended -regex '.*/\..*\.zolk-neu\.[A-Za-z0-9]{6}' | wc -l)
pruefen "keine neuen Dateien bleiben liegen ($neu)" test "$neu" -eq 0
[ "$fehler" -eq 0 ] && echo "Eigene Dateien überstehen zehn Starts"
exit $fehler
