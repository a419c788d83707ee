#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command lines of the game and the workshop without any display: --help and --version print
# German text and end with 0, every option error says in German what is wrong and ends with 2,
# before a window or a GUI platform exists; no DISPLAY, no WAYLAND_DISPLAY and no
# QT_QPA_PLATFORM are set. Nothing ends by a signal.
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
zolk-werkstatt|--bogus|unbekannte Option „--bogus“
zolk-werkstatt|--ordner|„--ordner“ erwartet einen Wert
zolk-werkstatt|--ordner=|--ordner erwartet einen Ordner
FAELLE

# Qt's own options stay the application's: a line that holds them is no error (it fails only
# for want of a display, never with 2).
ohne_anzeige "$zolk" -platform offscreen --version
pruefen "zolk -platform offscreen --version endet mit 0, nicht $rc: $err" test "$rc" -eq 0
# A start without any display says so and ends with 1, not by Qt's abort.
for programm in "$zolk" "$werkstatt"; do
    ohne_anzeige "$programm" --ordner "$arbeit/spiel"
    pruefen "$(basename "$programm") ohne Anzeige endet mit 1, nicht $rc" test "$rc" -eq 1
    pruefen "$(basename "$programm") ohne Anzeige sagt es: $err" grep -qF "keine Anzeige" <<<"$err"
done
[ "$fehler" -eq 0 ] && echo "Befehlszeilen beider Programme ohne Anzeige geprüft"
exit $fehler
