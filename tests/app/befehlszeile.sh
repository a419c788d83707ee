#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built game's command line without any display: `zolk --help` and `zolk --version` print
# German text and end with 0 before a window or a GUI platform exists; no DISPLAY, no
# WAYLAND_DISPLAY and no QT_QPA_PLATFORM are set.
# Usage: befehlszeile.sh PATH_TO_ZOLK
set -uo pipefail
zolk=$1
ohne_anzeige() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$zolk" "$@" 2>&1; }

source "$(dirname "$0")/pruefen.sh"

for hilfe in --help -h; do
    text=$(ohne_anzeige "$hilfe")
    rc=$?
    pruefen "$hilfe endet mit 0, nicht $rc" test "$rc" -eq 0
    for erwartet in "Aufruf:" "Optionen:" "Zeigt Hilfe zu den Kommandozeilenoptionen an." "Zeigt Versionsinformation an." \
        "--ordner <ORDNER>" "--server <HOST[:PORT]>" "/usr/games/zolk"; do
        pruefen "$hilfe nennt \"$erwartet\"" grep -qF -- "$erwartet" <<<"$text"
    done
    pruefen "$hilfe ohne englische Texte" test -z "$(grep -E 'Usage:|Options:|Displays' <<<"$text")"
    pruefen "$hilfe ohne Meldung der Plattform" test -z "$(grep -i 'qpa\|platform\|display' <<<"$text")"
done
for version in --version -v; do
    text=$(ohne_anzeige "$version")
    rc=$?
    pruefen "$version endet mit 0, nicht $rc" test "$rc" -eq 0
    pruefen "$version: \"$text\"" test "$text" = "Zolk 1.0I"
done
[ "$fehler" -eq 0 ] && echo "--help und --version ohne Anzeige geprüft"
exit $fehler
