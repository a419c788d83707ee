#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real workshop under Xvfb with openbox, killed with unsaved changes: a wall painted with the
# mouse, then SIGTERM. The program must end cleanly (status 0) and leave a recovery copy in its
# data folder, the maker's file untouched; the next start must offer the copy (Wiederherstellen /
# Verwerfen), and "Wiederherstellen" (the default, Return) must bring the change back, unsaved.
# Usage: wiederherstellung.sh PATH_TO_ZOLK_WERKSTATT PLAYFIELD.spf
set -euo pipefail
werkstatt=$1
spielfeld=$2
source "$(dirname "$0")/../app/fenstermanager.sh"
testordner_anlegen Xvfb openbox xdotool xwininfo wmctrl
cp "$spielfeld" "$ordner/Probe.spf"
export HOME=$ordner XDG_CONFIG_HOME=$ordner/konfiguration XDG_DATA_HOME=$ordner/daten
kopien=$XDG_DATA_HOME/zolk-werkstatt
fenstermanager_starten "$ordner"
unset QT_QPA_PLATFORM
vorher=$(sha256sum <"$ordner/Probe.spf")

fenster_finden() { # PATTERN
    fenster=""
    for _ in $(seq 600); do
        fenster=$(xdotool search --all --onlyvisible --pid "$programm" --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$fenster" ] && return 0
        sleep 0.05
    done
    return 1
}
titel() { xdotool getwindowname "$fenster"; }

"$werkstatt" "$ordner/Probe.spf" >"$ordner/ausgabe1" 2>&1 &
programm=$!
pids+=($programm)
fenster_finden 'Probe.spf.*Zolk Werkstatt' || { echo "kein Fenster"; cat "$ordner/ausgabe1"; exit 1; }
stillstehen "$fenster" 50 >/dev/null
# A wall (the pencil and the wall brush are chosen at the start) in the middle of the playfield.
eval "$(xdotool getwindowgeometry --shell "$fenster")"
xdotool mousemove --window "$fenster" $((WIDTH / 2 - 120)) $((HEIGHT / 2)) click 1
for _ in $(seq 100); do [[ "$(titel)" == Probe.spf\** ]] && break; sleep 0.05; done
[[ "$(titel)" == Probe.spf\** ]] || { echo "keine Änderung: $(titel)"; exit 1; }

kill -TERM "$programm"
status=0
for _ in $(seq 200); do kill -0 "$programm" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$programm" 2>/dev/null; then echo "die Werkstatt endet bei SIGTERM nicht"; exit 1; fi
wait "$programm" || status=$?
[ "$status" -eq 0 ] || { echo "Status $status nach SIGTERM"; cat "$ordner/ausgabe1"; exit 1; }
ls "$kopien"/*.json >/dev/null 2>&1 || { echo "keine Sicherungskopie in $kopien"; exit 1; }
[ "$(sha256sum <"$ordner/Probe.spf")" = "$vorher" ] || { echo "die Datei des Spielfelds wurde verändert"; exit 1; }
echo "nach SIGTERM: $(ls "$kopien")"

"$werkstatt" "$ordner/Probe.spf" >"$ordner/ausgabe2" 2>&1 &
programm=$!
pids+=($programm)
frage=""
for _ in $(seq 600); do
    frage=$(xdotool search --all --onlyvisible --pid "$programm" --name '^Zolk Werkstatt$' 2>/dev/null | head -n1 || true)
    [ -n "$frage" ] && break
    sleep 0.05
done
[ -n "$frage" ] || { echo "keine Frage nach der Sicherungskopie"; cat "$ordner/ausgabe2"; exit 1; }
sleep 0.5
[ -n "${BILD:-}" ] && import -window root "$BILD"
xdotool windowactivate --sync "$frage" key Return
fenster_finden 'Probe.spf\*.*Zolk Werkstatt' || { echo "nicht wiederhergestellt"; xdotool search --pid "$programm" --name . getwindowname %@ || true; exit 1; }
echo "wiederhergestellt: $(titel)"
[ "$(sha256sum <"$ordner/Probe.spf")" = "$vorher" ] || { echo "die Datei des Spielfelds wurde verändert"; exit 1; }
kill -TERM "$programm"
wait "$programm" || true
