#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole session with a pad alone, on the real window under Xvfb with openbox: SDL's virtual pad
# (zolk-padprobe) moves the menu's frame, chooses the playfields and their order in the selection
# (A), a list in the list chooser (B), starts the game, steers the snake round two corners with the
# stick and the d-pad, types a name with the letters on the screen, plays the second playfield,
# shows the list, opens and closes the help, pauses an attempt by being pulled out, brings the
# minimised window back and ends the program with Back. Usage: padprobe.sh ZOLK-PADPROBE [FOTOORDNER]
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
fehlstellen=()
# Reports what is missing; the report is repeated at the end, where a long log is not cut.
fehlt() {
    echo "$1"
    fehlstellen+=("$1")
    fehler=1
}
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
    fehlt "FEHLT ($befehl → $*): $(tail -n1 "$ordner/zustand")"
}
foto() { [ -n "$fotos" ] && import -window root "$fotos/$1.png" || true; }

# Presses KNOPF until the state line holds MUSTER, at most 12 times.
bis() { # KNOPF MUSTER
    local i
    for i in $(seq 12); do
        [[ " $(tail -n1 "$ordner/zustand") " == *" $2 "* ]] && { echo "ok   bis $2"; return 0; }
        befehl "druecken $1" >/dev/null
    done
    [[ " $(tail -n1 "$ordner/zustand") " == *" $2 "* ]] && return 0
    fehlt "FEHLT (bis $1 → $2): $(tail -n1 "$ordner/zustand")"
}

befehl zustand pads=1 laeuft=0 modal=- menue=-1 spielliste=Gerade,Haken
foto 1-menue

# A: Gerade leaves the play list; Haken is played alone.
befehl "druecken dpright" menue=1
befehl "druecken a" modal=TSpielfeldAuswahl1 fokus=QListWidget
befehl "druecken dpdown" fokus=\<
befehl "druecken dpdown" fokus=\<\<
befehl "druecken dpdown" fokus=QListWidget
befehl "druecken dpdown" fokus=QListWidget
befehl "druecken dpup" fokus=QListWidget
befehl "druecken dpleft" fokus=\<\<
befehl "druecken dpup" fokus=\<
befehl "druecken a" modal=TSpielfeldAuswahl1 spielliste=Haken
foto 2-auswahl
bis dpright fokus=OK
foto 3-auswahl-fertig
befehl "druecken a" modal=- spielliste=Haken

# B: another list in the chooser.
befehl "druecken dpdown" menue=4
befehl "druecken dpleft" menue=3
befehl "druecken a" modal=TBestenlistenauswahl1 fokus=QComboBox
befehl "druecken dpdown" fokus=QComboBox
foto 4-listenwahl
befehl "druecken a" modal=-

# The game: "Spiel starten" from the menu; the line names the pad's buttons.
befehl "druecken dpup" menue=0
befehl "druecken a" laeuft=1 aktion=0 "hinweis=Haken_–_A_(unten)_oder_Start:_los"
foto 5-start
befehl "druecken a" aktion=1
sleep 1.2 # along the top row to the first goal and against the wall
befehl "stick 0 30000" richtung=4
befehl "stick 0 0" richtung=4
sleep 0.2
foto 6-spiel
sleep 0.4
befehl "druecken dpleft" richtung=2
sleep 1.5 # along the bottom row to the second goal: Haken is done, the prompt asks
befehl zustand modal=TSpielernameEingabe1 eingabe=Pad fokus=Raster:Fertig
foto 7-name
# "Zo" with the letters on the screen.
befehl "druecken dpleft" fokus=Raster:Löschen
for _ in 1 2 3; do befehl "druecken a" modal=TSpielernameEingabe1; done
befehl zustand eingabe=-
befehl "druecken dpup" fokus=Raster:8
bis dpleft fokus=Raster:0
bis dpup fokus=Raster:A
befehl "druecken dpdown" fokus=Raster:Q
bis dpright fokus=Raster:Z
befehl "druecken a" eingabe=Z
bis dpdown fokus=Raster:j
bis dpright fokus=Raster:o
befehl "druecken a" eingabe=Zo
foto 8-name-getippt
bis dpdown fokus=Raster:Leerzeichen
bis dpright fokus=Raster:Fertig
befehl "druecken a" modal=- name=Zo laeuft=0
sleep 0.3
foto 9-bestenliste
befehl "druecken x" modal=THilfe fokus=OK
foto 10-hilfe
befehl "druecken b" modal=-
befehl "druecken y" ton=0
befehl "druecken y" ton=1

# Pulled out during an attempt: the attempt pauses; plugged in again, the pad goes on.
befehl "druecken start" laeuft=1 aktion=0
befehl "druecken a" aktion=1 pause=0
befehl abziehen pads=0 pause=1
foto 11-abgezogen
befehl anstecken pads=1 pause=1
befehl "druecken start" pause=0 hinweis=-
befehl "druecken back" laeuft=0 modal=TSpielernameEingabe1 fokus=Raster:Fertig
befehl "druecken a" modal=- name=Zo

# Minimised, a press brings the window back and to the front.
befehl minimieren min=1
befehl "druecken a" min=0 aktiv=TForm1 laeuft=0
foto 12-wieder-da
# Back between games asks; South on its OK ends the program.
befehl "druecken back" modal=QMessageBox
foto 13-beenden
echo "druecken a" >&4
for _ in $(seq 50); do grep -q '^beendet$' "$ordner/zustand" && break; sleep 0.1; done
if grep -q '^beendet$' "$ordner/zustand"; then echo "ok   beendet"; else fehlt "FEHLT (beendet)"; fi
grep -q . "$ordner/fehler" && { echo "Meldungen des Programms:"; cat "$ordner/fehler"; }
if [ "$fehler" != 0 ]; then
    echo "Was fehlte:"
    printf '  %s\n' "${fehlstellen[@]}"
fi
exit "$fehler"
