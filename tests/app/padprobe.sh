#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game with a pad alone, on the real window under Xvfb with openbox: SDL's virtual pad
# (zolk-padprobe) starts the game, steers the snake round two corners with the stick and the
# d-pad to both goals, takes the name shown in the prompt, opens and closes the help, and pauses
# an attempt by being pulled out. Usage: padprobe.sh ZOLK-PADPROBE [FOTOORDNER]
set -euo pipefail
probe=$1
fotos=${2:-}
source "$(dirname "$0")/fenstermanager.sh"
testordner_anlegen Xvfb openbox xdotool xwininfo wmctrl import
fenstermanager_starten "$ordner"

mkfifo "$ordner/befehle"
"$probe" "$ordner/spiel" "Pad" <"$ordner/befehle" >"$ordner/zustand" 2>"$ordner/fehler" &
pids+=($!)
exec 4>"$ordner/befehle"
for _ in $(seq 200); do xdotool search --name '^Zolk$' >/dev/null 2>&1 && break; sleep 0.05; done
sleep 1.5 # the menu painted, the pad reader started and the pad taken

fehler=0
# Sends a command and waits until the state line it answers holds every pattern given.
befehl() { # COMMAND PATTERN...
    local zeilen zeile muster ok befehl vorn=1
    # With no window of the game in front (openbox may give the focus to none when a dialog
    # closes), a press only brings the window to the front: then it is pressed once more.
    if [[ "$1" == druecken* ]]; then
        zeilen=$(wc -l <"$ordner/zustand")
        echo zustand >&4
        for _ in $(seq 50); do [ "$(wc -l <"$ordner/zustand")" -gt "$zeilen" ] && break; sleep 0.1; done
        [[ " $(tail -n1 "$ordner/zustand") " == *" aktiv=- "* ]] && vorn=0
    fi
    zeilen=$(wc -l <"$ordner/zustand")
    befehl=$1
    echo "$befehl" >&4
    shift
    for _ in $(seq 60); do
        if [ "$(wc -l <"$ordner/zustand")" -gt "$zeilen" ]; then
            zeile=$(tail -n1 "$ordner/zustand")
            ok=1
            for muster in "$@"; do [[ " $zeile " == *" $muster "* ]] || ok=0; done
            [ "$ok" = 1 ] && { echo "ok   $zeile"; return 0; }
            zeilen=$(wc -l <"$ordner/zustand")
            if [ "$vorn" = 0 ] && [[ "$befehl" == druecken* ]]; then
                echo "     (kein Fenster vorn: $zeile; noch einmal)"
                vorn=1
                echo "$befehl" >&4
            else
                echo zustand >&4
            fi
        fi
        sleep 0.1
    done
    echo "FEHLT ($*): $(tail -n1 "$ordner/zustand")"
    fehler=1
}
foto() { [ -n "$fotos" ] && import -window root "$fotos/$1.png" || true; }

befehl zustand pads=1 laeuft=0 modal=-
foto 1-menue
befehl "druecken start" laeuft=1 aktion=0
befehl "druecken a" aktion=1
sleep 1.2 # along the top row to the first goal and against the wall
befehl "stick 0 30000" richtung=4
befehl "stick 0 0" richtung=4
sleep 0.2
foto 2-spiel
sleep 0.4
befehl "druecken dpleft" richtung=2
sleep 1.5 # along the bottom row to the second goal: the game is won, the prompt asks
befehl zustand modal=TSpielernameEingabe1
foto 3-name
befehl "druecken dpright" modal=TSpielernameEingabe1
befehl "druecken dpleft" modal=TSpielernameEingabe1
befehl "druecken a" modal=- laeuft=0 name=Pad
sleep 0.3
foto 4-bestenliste
befehl "druecken x" modal=THilfe
foto 5-hilfe
befehl "druecken b" modal=-
befehl "druecken y" ton=0
befehl "druecken y" ton=1

# Pulled out during an attempt: the attempt pauses; plugged in again, the pad goes on.
befehl "druecken a" laeuft=1 aktion=0
befehl "druecken a" aktion=1 pause=0
befehl abziehen pads=0 pause=1
foto 6-abgezogen
befehl anstecken pads=1 pause=1
befehl "druecken start" pause=0
befehl "druecken back" laeuft=0
grep -q . "$ordner/fehler" && { echo "Meldungen des Programms:"; cat "$ordner/fehler"; }
exit "$fehler"
