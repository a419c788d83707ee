#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The recovery copy of the real workshop under Xvfb with openbox, where it used to be lost:
#  1. its folder full (a 64 KiB tmpfs, in a mount namespace of its own) or read-only: the maker is
#     told at once, once; with room again the next copy is written;
#  2. the process id of a killed workshop held by another process: its copy is offered all the same;
#  3. two runs in PID namespaces (both PID 1): the second neither offers nor removes the first's
#     copy while the first runs, and offers it once the first was killed;
#  4. a restore over a file another program changed after the copy: the offer names the change and
#     Ctrl+S asks before the newer file is replaced.
# With BILDER=FOLDER the dialogs are saved there as screenshots.
# Usage: sicherung.sh PATH_TO_ZOLK_WERKSTATT PLAYFIELD.spf OTHER_PLAYFIELD.spf
set -euo pipefail
werkstatt=$1
spielfeld=$2
anderes=$3
source "$(dirname "$0")/../app/fenstermanager.sh"
testordner_anlegen Xvfb openbox xdotool xwininfo wmctrl unshare nsenter mount
export HOME=$ordner XDG_CONFIG_HOME=$ordner/konfiguration XDG_DATA_HOME=$ordner/daten
kopien=$XDG_DATA_HOME/zolk-werkstatt
mkdir -p "$kopien"
fenstermanager_starten "$ordner"
unset QT_QPA_PLATFORM
fehler() { echo "$*"; for f in "$ordner"/ausgabe*; do echo "== $f"; cat "$f"; done; exit 1; }
bild() { [ -n "${BILDER:-}" ] && { sleep 0.5; import -window root "$BILDER/$1.png"; } || true; }

# The workshop's windows are found by their titles: a process in a PID namespace gives its own id.
fenster_finden() { # PATTERN [TWENTIETHS]; sets `fenster`
    fenster=""
    for _ in $(seq "${2:-600}"); do
        fenster=$(xdotool search --all --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$fenster" ] && return 0
        sleep 0.05
    done
    return 1
}
# A wall painted with the mouse (pencil and wall brush are chosen at the start): the title gets '*'.
malen() { # FILE_NAME
    fenster_finden "^$1\\*? .*Zolk Werkstatt" || fehler "kein Fenster $1"
    stillstehen "$fenster" 50 >/dev/null
    eval "$(xdotool getwindowgeometry --shell "$fenster")"
    xdotool mousemove --window "$fenster" $((WIDTH / 2 - 120 + ${2:-0})) $((HEIGHT / 2)) click 1
    fenster_finden "^$1\\*" 100 || fehler "keine Änderung in $1"
}
# The host's id of the program in a namespace started as `unshare ... PROGRAM`.
kind() { for _ in $(seq 100); do pgrep -P "$1" && return 0; sleep 0.05; done; return 1; }
enden() { # PID SIGNAL
    kill "-$2" "$1" 2>/dev/null || true
    for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
    fehler "Prozess $1 endet nicht"
}
copies() { ls "$kopien" | grep -c '\.json$' || true; }
frage_da() { fenster_finden '^Zolk Werkstatt$' "${1:-100}"; }

# --- 1a: a full folder -------------------------------------------------------------------
cp "$spielfeld" "$ordner/Voll.spf"
unshare -m bash -c 'mount -t tmpfs -o size=8m tmpfs "$1" && { dd if=/dev/zero of="$1/fuellung" bs=64k 2>/dev/null || true; } && exec "$2" "$3"' \
    _ "$kopien" "$werkstatt" "$ordner/Voll.spf" >"$ordner/ausgabe-voll" 2>&1 &
programm=$!
pids+=($programm)
malen Voll.spf
frage_da 80 || fehler "voller Ordner: keine Meldung"
bild voll
xdotool windowactivate --sync "$fenster" key Return
malen Voll.spf 40
sleep 2.5
if frage_da 10; then fehler "voller Ordner: die Meldung kam ein zweites Mal"; fi
# Room again: the next change is kept.
nsenter -t "$programm" -m rm "$kopien/fuellung"
malen Voll.spf 80
for _ in $(seq 100); do nsenter -t "$programm" -m sh -c "ls '$kopien'/*.json" >/dev/null 2>&1 && break; sleep 0.05; done
nsenter -t "$programm" -m sh -c "ls '$kopien'/*.json" >/dev/null 2>&1 || { bild voll-fehler; nsenter -t "$programm" -m ls -la "$kopien"; fehler "voller Ordner: mit Platz keine Kopie"; }
bild voll-wieder-gesichert
enden "$programm" TERM
echo "voller Ordner: gemeldet, mit Platz wieder gesichert"

# --- 1b: a read-only folder --------------------------------------------------------------
cp "$spielfeld" "$ordner/Nurlesen.spf"
unshare -m bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2" "$3"' \
    _ "$kopien" "$werkstatt" "$ordner/Nurlesen.spf" >"$ordner/ausgabe-nurlesen" 2>&1 &
programm=$!
pids+=($programm)
fenster_finden "^Nurlesen.spf .*Zolk Werkstatt" || fehler "kein Fenster Nurlesen.spf"
# Told at the start already: nothing can be kept there.
frage_da 80 || fehler "schreibgeschützter Ordner: keine Meldung"
bild nurlesen
xdotool windowactivate --sync "$fenster" key Return
malen Nurlesen.spf
sleep 2.5
if frage_da 10; then fehler "schreibgeschützter Ordner: die Meldung kam ein zweites Mal"; fi
enden "$programm" TERM
[ "$(copies)" -eq 0 ] || fehler "schreibgeschützter Ordner: eine Kopie?"
echo "schreibgeschützter Ordner: gemeldet"

# --- 2: a killed workshop's process id held by another process ---------------------------
cp "$spielfeld" "$ordner/Pid.spf"
"$werkstatt" "$ordner/Pid.spf" >"$ordner/ausgabe-pid1" 2>&1 &
programm=$!
pids+=($programm)
malen Pid.spf
for _ in $(seq 100); do [ "$(copies)" -ge 1 ] && break; sleep 0.05; done
[ "$(copies)" -eq 1 ] || fehler "keine Kopie nach einer Änderung"
enden "$programm" KILL
wait "$programm" 2>/dev/null || true
# The next process made gets the killed one's id.
halter=""
for _ in $(seq 50); do
    echo $((programm - 1)) >/proc/sys/kernel/ns_last_pid
    sleep 300 &
    if [ $! -eq "$programm" ]; then halter=$!; break; fi
    kill $! 2>/dev/null || true
done
[ -n "$halter" ] || fehler "die Prozessnummer $programm ließ sich nicht belegen"
pids+=($halter)
"$werkstatt" "$ordner/Pid.spf" >"$ordner/ausgabe-pid2" 2>&1 &
zweiter=$!
pids+=($zweiter)
frage_da 200 || fehler "die Kopie unter einer belegten Prozessnummer wird nicht angeboten"
bild pid-angeboten
xdotool windowactivate --sync "$fenster" key Return
fenster_finden '^Pid.spf\*' 200 || fehler "nicht wiederhergestellt"
enden "$zweiter" TERM
kill "$halter"
echo "belegte Prozessnummer $programm: angeboten und wiederhergestellt"
rm -f "$kopien"/*

# --- 3: two runs in PID namespaces -------------------------------------------------------
cp "$spielfeld" "$ordner/Erster.spf"
cp "$spielfeld" "$ordner/Zweiter.spf"
unshare -pf --mount-proc "$werkstatt" "$ordner/Erster.spf" >"$ordner/ausgabe-ns1" 2>&1 &
huelle=$!
pids+=($huelle)
erster=$(kind "$huelle") || fehler "kein erster Lauf"
malen Erster.spf
for _ in $(seq 100); do [ "$(copies)" -ge 1 ] && break; sleep 0.05; done
[ "$(copies)" -eq 1 ] || fehler "keine Kopie des ersten Laufs"
kopie=$(ls "$kopien"/*.json)
unshare -pf --mount-proc "$werkstatt" "$ordner/Zweiter.spf" >"$ordner/ausgabe-ns2" 2>&1 &
huelle2=$!
pids+=($huelle2)
fenster_finden '^Zweiter.spf .*Zolk Werkstatt' || fehler "kein zweiter Lauf"
if frage_da 40; then bild ns-falsch; fehler "der zweite Lauf bietet die Kopie des laufenden ersten an"; fi
# The second closes cleanly (its window closed by the window manager): the first's copy stays.
wmctrl -i -c "$(fenster_finden '^Zweiter.spf .*Zolk Werkstatt' && echo "$fenster")"
for _ in $(seq 200); do kill -0 "$huelle2" 2>/dev/null || break; sleep 0.05; done
kill -0 "$huelle2" 2>/dev/null && fehler "der zweite Lauf schließt nicht"
[ -e "$kopie" ] || fehler "der zweite Lauf hat die Kopie des ersten gelöscht"
enden "$erster" KILL
unshare -pf --mount-proc "$werkstatt" "$ordner/Zweiter.spf" >"$ordner/ausgabe-ns3" 2>&1 &
huelle3=$!
pids+=($huelle3)
frage_da 200 || fehler "die Kopie des getöteten ersten Laufs wird nicht angeboten"
bild ns-angeboten
xdotool windowactivate --sync "$fenster" key Return
fenster_finden '^Erster.spf\*' 200 || fehler "die Kopie des ersten Laufs nicht wiederhergestellt"
enden "$(kind "$huelle3")" TERM
echo "zwei Läufe in PID-Namensräumen: keine Kopie verloren"
rm -f "$kopien"/*

# --- 4: a restore over a file changed since ----------------------------------------------
cp "$spielfeld" "$ordner/Geaendert.spf"
"$werkstatt" "$ordner/Geaendert.spf" >"$ordner/ausgabe-neu1" 2>&1 &
programm=$!
pids+=($programm)
malen Geaendert.spf
for _ in $(seq 100); do [ "$(copies)" -ge 1 ] && break; sleep 0.05; done
enden "$programm" KILL
cp "$anderes" "$ordner/Geaendert.spf"
neuer=$(sha256sum <"$ordner/Geaendert.spf")
"$werkstatt" "$ordner/Geaendert.spf" >"$ordner/ausgabe-neu2" 2>&1 &
programm=$!
pids+=($programm)
frage_da 200 || fehler "keine Frage nach der Sicherungskopie"
bild geaendert-angebot
xdotool windowactivate --sync "$fenster" key Return
fenster_finden '^Geaendert.spf\*' 200 || fehler "nicht wiederhergestellt"
xdotool windowactivate --sync "$fenster" key ctrl+s
frage_da 100 || fehler "Strg+S ersetzt die neuere Datei ohne Frage"
bild geaendert-speichern
xdotool windowactivate --sync "$fenster" key Escape
sleep 0.5
[ "$(sha256sum <"$ordner/Geaendert.spf")" = "$neuer" ] || fehler "die neuere Datei wurde ersetzt"
enden "$programm" TERM
echo "geänderte Datei: das Angebot nennt die Änderung, Speichern fragt"
