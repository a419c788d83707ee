#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game under Xvfb with openbox against a catalogue server on 127.0.0.1 whose fetch fails
# (at the start and when the selection opens) or, when the test says so, is accepted and never
# answered:
# - with the playfield selection open and nothing fetched, the main window's close box ends the
#   game (status 0, its files written);
# - a fetch started inside the open selection (ticking and unticking "Freispiel Modus"): the
#   selection's own close box gives up the fetch and closes the selection, the game runs on;
#   opened again, the main window's close box during that fetch ends the game.
# Usage: schliessknopf.sh PATH_TO_ZOLK
set -euo pipefail
zolk=$1
source "$(dirname "$0")/../app/fenstermanager.sh"
testordner_anlegen Xvfb openbox xdotool xwininfo wmctrl python3
arbeit=$ordner
fenstermanager_starten "$arbeit"
unset QT_QPA_PLATFORM

# The server: each request fails, or hangs (accepted, never answered) while the file "modus" says
# "haengen".
cat >"$arbeit/server.py" <<'PY'
import socket, sys, threading
lauscher = socket.socket()
lauscher.bind(("127.0.0.1", 0))
lauscher.listen(16)
open(sys.argv[1], "w").write(str(lauscher.getsockname()[1]))
gehalten = []
while True:
    verbindung, _ = lauscher.accept()
    anfrage = b""
    while b"\r\n\r\n" not in anfrage:
        stueck = verbindung.recv(4096)
        if not stueck:
            break
        anfrage += stueck
    with open(sys.argv[2], "a") as protokoll:
        protokoll.write(anfrage.split(b"\r\n")[0].decode("latin-1") + "\n")
    if open(sys.argv[3]).read().strip() != "haengen":
        verbindung.sendall(b"HTTP/1.1 500 Fehler\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
        verbindung.close()
    else:
        gehalten.append(verbindung)
PY
echo fehler >"$arbeit/modus"
python3 "$arbeit/server.py" "$arbeit/port" "$arbeit/anfragen" "$arbeit/modus" &
pids+=($!)
for _ in $(seq 200); do [ -s "$arbeit/port" ] && break; sleep 0.05; done
port=$(cat "$arbeit/port")

spielordner="$arbeit/spiel"
mkdir -p "$spielordner/Spielfelder"

starten() {
    rm -f "$spielordner/Daten.dat"
    : >"$arbeit/anfragen"
    "$zolk" --ordner "$spielordner" --server "127.0.0.1:$port" >/dev/null 2>"$arbeit/fehler" &
    spiel=$!
    pids+=($spiel)
    haupt=$(fenster_warten "$spiel" Zolk) || { echo "kein Fenster"; exit 1; }
    sleep 1
}

# Opens the selection with A; its window id in `auswahl`.
auswahl_oeffnen() {
    xdotool windowactivate --sync "$haupt" 2>/dev/null || true
    xdotool key --window "$haupt" a
    auswahl=""
    for _ in $(seq 200); do
        auswahl=$(xdotool search --all --onlyvisible --pid "$spiel" 2>/dev/null | grep -vx "$haupt" | head -n1 || true)
        [ -n "$auswahl" ] && break
        sleep 0.05
    done
    [ -n "$auswahl" ] || { echo "die Auswahl geht nicht auf"; exit 1; }
    sleep 0.5
}

# Ticks and unticks "Freispiel Modus": the second click fetches the catalogue, which hangs.
freispiel_hin_und_her() {
    local n
    n=$(wc -l <"$arbeit/anfragen")
    xdotool mousemove --window "$auswahl" 20 232 click 1
    sleep 0.3
    echo haengen >"$arbeit/modus"
    xdotool mousemove --window "$auswahl" 20 232 click 1
    for _ in $(seq 100); do [ "$(wc -l <"$arbeit/anfragen")" -gt "$n" ] && break; sleep 0.05; done
    echo fehler >"$arbeit/modus"
    [ "$(wc -l <"$arbeit/anfragen")" -gt "$n" ] || { echo "kein Abruf aus der Auswahl"; exit 1; }
    sleep 0.3
}

# Waits for the game to end; its status in `status` ("haengt" when it runs on after 10 s).
ende_abwarten() {
    status=0
    for _ in $(seq 200); do kill -0 "$spiel" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$spiel" 2>/dev/null; then status=haengt; return; fi
    wait "$spiel" || status=$?
}

fehler=0
pruefen_beendet() { # CASE
    ende_abwarten
    echo "$1: Status $status"
    [ "$status" = 0 ] || { echo "erwartet: das Spiel endet mit Status 0"; fehler=1; kill "$spiel" 2>/dev/null || true; }
    [ -f "$spielordner/Daten.dat" ] || { echo "$1: Daten.dat fehlt"; fehler=1; }
}

# 1. The selection open, nothing fetched: the main window's close box.
starten
auswahl_oeffnen
wmctrl -i -c "$haupt"
pruefen_beendet "Schließfeld bei offener Auswahl"

# 2. A fetch inside the selection: the selection's close box ends only the fetch and the selection.
starten
auswahl_oeffnen
freispiel_hin_und_her
wmctrl -i -c "$auswahl"
zu=0
for _ in $(seq 100); do
    xwininfo -id "$auswahl" 2>/dev/null | grep -q "IsViewable" || { zu=1; break; }
    sleep 0.05
done
[ "$zu" = 1 ] || { echo "die Auswahl bleibt während des Abrufs offen"; fehler=1; }
kill -0 "$spiel" 2>/dev/null || { echo "das Spiel ist mit der Auswahl gegangen"; fehler=1; }
echo "Schließfeld der Auswahl während ihres Abrufs: zu=$zu"

# 3. The same fetch: the main window's close box ends the game.
auswahl_oeffnen
freispiel_hin_und_her
wmctrl -i -c "$haupt"
pruefen_beendet "Schließfeld während des Abrufs aus der Auswahl"
exit $fehler
