#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game under Xvfb (1024 x 768) with the openbox window manager: every dialog is opened
# five times from the keyboard or the mouse as a player does and closed again. Each opening must
# put the dialog's outer frame at the same place, centred as the dialog is designed (over the
# main window, or on the screen for the name prompt) to within a pixel, wholly on the screen; a
# dialog of fixed size must offer the window manager no maximising.
# Usage: dialogplatz.sh PATH_TO_ZOLK BUILD_FOLDER
set -uo pipefail
zolk=$1
bau=$2
source "$(dirname "$0")/fenstermanager.sh"
testordner_anlegen Xvfb openbox xdotool xwininfo xprop wmctrl

# The game reads its files beside its executable: a copy with the first bundled playfield.
cp "$zolk" "$ordner/zolk"
mkdir -p "$ordner/Spielfelder"
cp "$bau/Spielfelder/01 Wiese.spf" "$ordner/Spielfelder/"

fenstermanager_starten "$ordner"
unset QT_QPA_PLATFORM
source "$(dirname "$0")/pruefen.sh"

(cd "$ordner" && exec ./zolk) >"$ordner/spiel.log" 2>&1 &
spiel=$!
pids+=($spiel)
fenster=$(fenster_warten "$spiel" Zolk) || { echo "kein Fenster"; cat "$ordner/spiel.log"; exit 1; }
# "WxH+X+Y" into its four numbers.
zahlen() { tr 'x+' '  ' <<<"$1"; }
read -r hw hh hx hy <<<"$(zahlen "$(stillstehen "$fenster")")"
echo "Hauptfenster: ${hw}x${hh}+${hx}+${hy}"
offen() { xdotool search --all --onlyvisible --pid "$spiel" --name "^$1\$" >/dev/null 2>&1; }
zum_hauptfenster() { xdotool windowactivate --sync "$fenster" >/dev/null 2>&1 || true; sleep 0.2; }

# One round of a game on "01 Wiese" that eats an apple (seven steps right, then up), then Esc:
# the points enter the list, and the name prompt opens.
spiel_mit_ergebnis() {
    xdotool key s; sleep 1
    xdotool key space; sleep 1.62
    xdotool key Up; sleep 1.5
    xdotool key Escape
}

oeffnen() { # TITLE
    zum_hauptfenster
    case "$1" in
        Hilfe) xdotool key F1 ;;
        Interneteinstellung) xdotool key i ;;
        Spielfeldauswahl) xdotool key a ;;
        Bestenlisteauswahl) xdotool key b ;;
        Tasten) xdotool key t ;;
        "Bestenliste löschen") xdotool key l ;;
        Info) xdotool mousemove --window "$fenster" 600 500 click --repeat 2 --delay 80 1 ;;
        "Eingabe des Spielernamen") spiel_mit_ergebnis ;;
    esac
}

# Each dialog with where it is centred: over the main window or on the screen; Qt places the
# message box by itself ("Qt": only the same place and wholly on the screen are checked).
dialoge=("Hilfe:Eltern" "Interneteinstellung:Eltern" "Info:Eltern" "Spielfeldauswahl:Eltern"
         "Bestenlisteauswahl:Eltern" "Tasten:Eltern" "Bestenliste löschen:Qt" "Eingabe des Spielernamen:Bildschirm")
for eintrag in "${dialoge[@]}"; do
    titel=${eintrag%%:*}
    mitte=${eintrag##*:}
    orte=()
    for lauf in 1 2 3 4 5; do
        dialog=""
        for _ in 1 2 3; do # a game that missed its apple is played again
            oeffnen "$titel"
            dialog=$(fenster_warten "$spiel" "$titel" 80) && break
        done
        if [ -z "$dialog" ]; then
            echo "FEHLER: $titel öffnet sich nicht (Öffnung $lauf)"
            fehler=1
            break
        fi
        read -r w h x y <<<"$(zahlen "$(stillstehen "$dialog" 50)")"
        orte+=("${w}x${h}+${x}+${y}")
        if [ "$lauf" = 1 ]; then
            if [ "$mitte" != Qt ]; then
                if [ "$mitte" = Eltern ]; then
                    mx=$((hx * 2 + hw)); my=$((hy * 2 + hh))
                else
                    mx=1024; my=768
                fi
                # Twice the centres, so that odd sizes compare without rounding.
                pruefen "$titel mittig ($mitte): ${w}x${h}+${x}+${y}" \
                    test $(((x * 2 + w - mx) ** 2 <= 4 && (y * 2 + h - my) ** 2 <= 4)) -eq 1
            fi
            pruefen "$titel ganz auf dem Schirm" test $((x >= 0 && y >= 0 && x + w <= 1024 && y + h <= 768)) -eq 1
            aktionen=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
            pruefen "$titel ohne Maximieren" test -z "$(grep -o '_NET_WM_ACTION_MAXIMIZE' <<<"$aktionen")"
            if [ "$titel" != "Bestenliste löschen" ]; then
                motiv=$(xprop -id "$dialog" _MOTIF_WM_HINTS 2>/dev/null | sed 's/.*= //')
                # Functions (second field) without minimise (8) and maximise (16).
                funktionen=$(awk -F', ' '{print $2}' <<<"$motiv")
                pruefen "$titel erbittet kein Minimieren und Maximieren ($motiv)" \
                    test $(((funktionen & 0x18) == 0 && (funktionen & 0x1) == 0)) -eq 1
            fi
        fi
        # Closed with the keyboard, as a player does: Enter where OK is the way out, Esc elsewhere.
        xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
        case "$titel" in
            Hilfe | Interneteinstellung | Info | "Eingabe des Spielernamen") xdotool key Return ;;
            *) xdotool key Escape ;;
        esac
        for _ in $(seq 50); do
            offen "$titel" || break
            sleep 0.1
        done
        if offen "$titel"; then
            echo "FEHLER: $titel schließt sich nicht mit der Tastatur"
            fehler=1
            break
        fi
    done
    echo "$titel: ${orte[*]}"
    for ort in "${orte[@]}"; do
        pruefen "$titel jedes Mal am selben Ort (${orte[0]}, dann $ort)" test "$ort" = "${orte[0]}"
    done
done
[ "$fehler" -eq 0 ] && echo "Jeder Dialog fünfmal am selben Ort, mittig und ganz auf dem Schirm"
exit $fehler
