#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command lines of the game and the workshop without any display: --help and --version print
# German text and end with 0, every option error says in German what is wrong and ends with 2,
# before a window or a GUI platform exists; no DISPLAY, no WAYLAND_DISPLAY and no
# QT_QPA_PLATFORM are set. Every display that does not open (unset, empty, not there, a Wayland
# name without a compositor, a platform that does not exist) ends with 1 and a German message;
# a platform without a display starts the game in both spellings; the workshop's job without a
# window runs. Nothing ends by a signal.
# Usage: befehlszeile.sh PATH_TO_ZOLK PATH_TO_ZOLK_WERKSTATT
set -uo pipefail
zolk=$1
werkstatt=$2
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
# Runs PROGRAM ARGS... without a display; standard output in `aus`, error output in `err`, the
# exit status in `rc`.
ohne_anzeige() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$arbeit" XDG_DATA_HOME="$arbeit/daten" \
        "$@" >"$arbeit/aus" 2>"$arbeit/err"
    rc=$?
    aus=$(cat "$arbeit/aus")
    err=$(cat "$arbeit/err")
}

source "$(dirname "$0")/pruefen.sh"

for programm in "$zolk" "$werkstatt"; do
    name=$(basename "$programm")
    for hilfe in --help -h; do
        ohne_anzeige "$programm" "$hilfe"
        pruefen "$name $hilfe endet mit 0, nicht $rc" test "$rc" -eq 0
        for erwartet in "Aufruf:" "Optionen:" "Zeigt Hilfe zu den Kommandozeilenoptionen an." \
            "Zeigt Versionsinformation an." "--ordner <ORDNER>"; do
            pruefen "$name $hilfe nennt \"$erwartet\"" grep -qF -- "$erwartet" <<<"$aus"
        done
        pruefen "$name $hilfe ohne englische Texte" test -z "$(grep -E 'Usage:|Options:|Displays' <<<"$aus")"
        pruefen "$name $hilfe ohne Meldung der Plattform: $err" test -z "$err"
    done
    for version in --version -v; do
        ohne_anzeige "$programm" "$version"
        pruefen "$name $version endet mit 0, nicht $rc" test "$rc" -eq 0
        pruefen "$name $version endet mit einem Zeilenumbruch" test "$(tail -c1 "$arbeit/aus" | od -An -c | tr -d ' ')" = '\n'
        pruefen "$name $version ohne Meldung: $err" test -z "$err"
    done
done
for erwartet in "--server <HOST[:PORT]>" "/usr/games/zolk"; do
    ohne_anzeige "$zolk" --help
    pruefen "zolk --help nennt \"$erwartet\"" grep -qF -- "$erwartet" <<<"$aus"
done
ohne_anzeige "$zolk" --version
pruefen "zolk --version: \"$aus\"" test "$aus" = "Zolk 1.0I"
ohne_anzeige "$werkstatt" --help
pruefen "zolk-werkstatt --help zeigt die Datei als wahlweise" grep -qF -- "[Optionen] [DATEI]" <<<"$aus"
ohne_anzeige "$werkstatt" --version
pruefen "zolk-werkstatt --version: \"$aus\"" test "$aus" = "Zolk Werkstatt 1.0I"

# Option errors: status 2, a German message that names the fault, nothing on the standard output.
# PROGRAM|ARGS|TEXT
while IFS='|' read -r programm argumente text; do
    [ -n "$programm" ] || continue
    pfad=$zolk
    [ "$programm" = zolk-werkstatt ] && pfad=$werkstatt
    # shellcheck disable=SC2086
    ohne_anzeige "$pfad" $argumente
    was="$programm $argumente"
    pruefen "$was endet mit 2, nicht $rc ($err)" test "$rc" -eq 2
    pruefen "$was sagt \"$text\": $err" grep -qF -- "$programm: $text" <<<"$err"
    pruefen "$was verweist auf --help" grep -qF -- "Mehr mit „$programm --help“." <<<"$err"
    pruefen "$was schreibt nichts auf die Standardausgabe" test -z "$aus"
    pruefen "$was ohne englische Texte" test -z "$(grep -E 'Unknown|Missing|Unexpected|qpa|platform' <<<"$err")"
done <<'FAELLE'
zolk|--bogus|unbekannte Option „--bogus“
zolk|-x|unbekannte Option „-x“
zolk|--ordner|„--ordner“ erwartet einen Wert
zolk|--server|„--server“ erwartet einen Wert
zolk|--ordner=|--ordner erwartet einen Ordner
zolk|--server nicht:da:80|--server erwartet HOST oder HOST:PORT
zolk|--help=ja|Wert unerwartet nach '--help'
zolk|extra|unerwartetes Argument „extra“
zolk|--ordner /tmp extra|unerwartetes Argument „extra“
zolk-werkstatt|--bogus|unbekannte Option „--bogus“
zolk-werkstatt|--ordner|„--ordner“ erwartet einen Wert
zolk-werkstatt|--ordner=|--ordner erwartet einen Ordner
FAELLE

# Qt's own options stay the application's: a line that holds them is no error (it fails only
# for want of a display, never with 2).
ohne_anzeige "$zolk" -platform offscreen --version
pruefen "zolk -platform offscreen --version endet mit 0, nicht $rc: $err" test "$rc" -eq 0
# A display that does not open, of any kind, says so in German and ends with 1, never by Qt's
# abort; both programs. An X display number nobody runs (other tests start their own Xvfb).
nummer=4711
while [ -e "/tmp/.X11-unix/X$nummer" ]; do nummer=$((nummer + 1)); done
mkdir -p "$arbeit/laufzeit"
chmod 700 "$arbeit/laufzeit"
# Runs PROGRAM ARGS... with the environment of a case: NAME=VALUE words before the program.
mit_umgebung() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE HOME="$arbeit" \
        XDG_DATA_HOME="$arbeit/daten" XDG_RUNTIME_DIR="$arbeit/laufzeit" "$@" >"$arbeit/aus" 2>"$arbeit/err"
    rc=$?
    err=$(cat "$arbeit/err")
}
# ENVIRONMENT|ARGS|TEXT
while IFS='|' read -r umgebung argumente text; do
    [ -n "$argumente" ] || continue
    for programm in "$zolk" "$werkstatt"; do
        name=$(basename "$programm")
        # shellcheck disable=SC2086
        mit_umgebung $umgebung "$programm" $argumente
        was="$name mit ${umgebung:-nichts} $argumente"
        pruefen "$was endet mit 1, nicht $rc ($err)" test "$rc" -eq 1
        pruefen "$was sagt \"$text\": $err" grep -qF -- "$text" <<<"$err"
        pruefen "$was beginnt mit \"keine Anzeige\": $err" grep -qF -- "$name: keine Anzeige" <<<"$err"
        pruefen "$was ohne Qts Meldung" test -z "$(grep -E 'qt\.qpa|Reinstalling|Aborted|platform plugin' <<<"$err")"
    done
done <<FAELLE
|--ordner $arbeit/spiel|keine Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)
DISPLAY=|--ordner $arbeit/spiel|keine Anzeige: die X-Anzeige „“ lässt sich nicht öffnen
DISPLAY=:$nummer|--ordner $arbeit/spiel|keine Anzeige: die X-Anzeige „:$nummer“ lässt sich nicht öffnen
WAYLAND_DISPLAY=wayland-zolk|--ordner $arbeit/spiel|kein Wayland-Compositor antwortet unter „wayland-zolk“
WAYLAND_DISPLAY=wayland-zolk XDG_SESSION_TYPE=wayland|--ordner $arbeit/spiel|keine Anzeige: DISPLAY ist nicht gesetzt
DISPLAY=:$nummer WAYLAND_DISPLAY=wayland-zolk|--ordner $arbeit/spiel|keine Anzeige: die X-Anzeige „:$nummer“
QT_QPA_PLATFORM=xcb|--ordner $arbeit/spiel|keine Anzeige: DISPLAY ist nicht gesetzt
|--platform=xcb --ordner $arbeit/spiel|keine Anzeige: DISPLAY ist nicht gesetzt
|-platform xcb -display :$nummer --ordner $arbeit/spiel|die X-Anzeige „:$nummer“ lässt sich nicht öffnen
|--platform=nirgends --ordner $arbeit/spiel|keine Anzeige: die Plattform „nirgends“ gibt es nicht
QT_QPA_PLATFORM=nirgends;xcb|--ordner $arbeit/spiel|die Plattform „nirgends“ gibt es nicht; DISPLAY ist nicht gesetzt
FAELLE

# A platform that needs no display, in either spelling, starts the game; it runs until it is told
# to end and then ends with 0.
for argumente in "--platform=offscreen" "--platform offscreen" "-platform=offscreen"; do
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$arbeit" XDG_DATA_HOME="$arbeit/daten" \
        "$zolk" $argumente --ordner "$arbeit/offscreen" >/dev/null 2>"$arbeit/err" &
    spiel=$!
    for _ in $(seq 100); do [ -e "$arbeit/offscreen/Zolk.lock" ] && break; sleep 0.1; done
    sleep 0.5
    laeuft=ja
    kill -0 "$spiel" 2>/dev/null || laeuft=nein
    kill -TERM "$spiel" 2>/dev/null
    rc=0
    wait "$spiel" || rc=$?
    pruefen "zolk $argumente läuft ($(cat "$arbeit/err"))" test "$laeuft" = ja
    pruefen "zolk $argumente endet mit 0, nicht $rc" test "$rc" -eq 0
done

# The workshop's job without a window runs without any display.
mkdir -p "$arbeit/quelle"
cat >"$arbeit/quelle/Feld.json" <<'QUELLE'
{"kennung": 1, "schrittdauer": 150,
 "raster": {"zeilen": ["#####", "#...#", "#.M.#", "#####"], "legende": {"#": 100, ".": 0, "M": 255}},
 "bild": {"kodierung": 0, "breite": 80, "hoehe": 64, "farbe": "#808080"},
 "elemente": [{"kennfarbe": 255, "bild": {"kodierung": 0, "breite": 16, "hoehe": 16, "farbe": "#FF0000"}, "punkte": 5, "art": 1}],
 "kopf": {"bild": {"kodierung": 0, "breite": 16, "hoehe": 16, "farbe": "#00FF00"}},
 "koerper": {"bild": {"kodierung": 0, "breite": 16, "hoehe": 16, "farbe": "#008000"}},
 "start": [[1, 1], [2, 1], [3, 1]]}
QUELLE
vorher=$(cat "$arbeit/quelle/Feld.json")
ohne_anzeige "$werkstatt" --quellen-speichern "$arbeit/quelle/Feld.json"
pruefen "zolk-werkstatt --quellen-speichern ohne Anzeige endet mit 0, nicht $rc: $err" test "$rc" -eq 0
pruefen "zolk-werkstatt --quellen-speichern schreibt die Quelle neu" test "$(cat "$arbeit/quelle/Feld.json")" != "$vorher"
pruefen "zolk-werkstatt --quellen-speichern ohne Meldung: $err" test -z "$err"
ohne_anzeige "$werkstatt" --quellen-speichern "$arbeit/quelle/fehlt.json"
pruefen "zolk-werkstatt --quellen-speichern mit fehlender Quelle endet mit 1, nicht $rc" test "$rc" -eq 1
[ "$fehler" -eq 0 ] && echo "Befehlszeilen beider Programme ohne Anzeige geprüft"
exit $fehler
