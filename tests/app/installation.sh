#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built game into a temporary prefix and checks the tree: the program, the bundled
# playfields and sounds in share/zolk, the desktop entry and the AppStream metadata (both
# validated), the icons, the manual page; the installed program answers --version and --help.
# Usage: installation.sh BUILD_FOLDER
set -euo pipefail
bau=$1
for werkzeug in desktop-file-validate appstreamcli; do
    command -v "$werkzeug" >/dev/null || { echo "fehlt: $werkzeug (scripts/abhaengigkeiten.sh)"; exit 1; }
done
praefix=$(mktemp -d)
trap 'rm -rf "$praefix"' EXIT
cmake --install "$bau" --prefix "$praefix" >/dev/null

source "$(dirname "$0")/pruefen.sh"
anzahl() { find "$praefix/$1" -maxdepth 1 -type f -name "$2" | wc -l; }

pruefen "games/zolk ausführbar" test -x "$praefix/games/zolk"
pruefen "nichts in bin/" test ! -e "$praefix/bin"
pruefen "26 Spielfelder" test "$(anzahl share/zolk/Spielfelder '*.spf')" -eq 26
pruefen "01 Wiese.spf" test -f "$praefix/share/zolk/Spielfelder/01 Wiese.spf"
pruefen "03 Frühling.spf (Name in UTF-8)" test -f "$praefix/share/zolk/Spielfelder/03 Frühling.spf"
pruefen "8 Klänge" test "$(anzahl share/zolk/Sound '*.wav')" -eq 8
pruefen "keine Dateien eines Spiels im Bauordner" test ! -e "$praefix/share/zolk/Spielfelder/Internet"
for datei in Daten.dat Bestenliste.dat; do
    pruefen "kein $datei installiert" test -z "$(find "$praefix" -name "$datei")"
done
desktop=$praefix/share/applications/invalid.zolk.Zolk.desktop
metainfo=$praefix/share/metainfo/invalid.zolk.Zolk.metainfo.xml
pruefen "Desktop-Eintrag gültig" desktop-file-validate "$desktop"
pruefen "Desktop-Eintrag startet games/zolk" grep -qx "Exec=$praefix/games/zolk" "$desktop"
pruefen "Desktop-Eintrag nennt das Symbol" grep -qx 'Icon=zolk' "$desktop"
pruefen "AppStream gültig" appstreamcli validate --no-net "$metainfo"
pruefen "AppStream ohne erfundene Adressen" test -z "$(grep -E 'https?://|\.invalid/' "$metainfo")"
pruefen "AppStream nennt beide Lizenzen" \
    grep -q '<project_license>GPL-3.0-or-later AND CC-BY-SA-4.0</project_license>' "$metainfo"
pruefen "AppStream deutsch" grep -q '<p xml:lang="de">' "$metainfo"
pruefen "Symbol SVG" test -s "$praefix/share/icons/hicolor/scalable/apps/zolk.svg"
for groesse in 16 24 32 48 64 128 256; do
    png=$praefix/share/icons/hicolor/${groesse}x${groesse}/apps/zolk.png
    pruefen "Symbol ${groesse}px" test -s "$png"
    pruefen "Symbol ${groesse}px misst ${groesse}x${groesse}" \
        test "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')" = "${groesse}x${groesse}"
done
handbuch=$(gzip -dc "$praefix/share/man/man6/zolk.6.gz")
pruefen "Handbuchseite in Abschnitt 6, gepackt" grep -q '^\.TH ZOLK 6' <<<"$handbuch"
pruefen "Handbuchseite nennt /usr/games/zolk" grep -qF '/usr/games/zolk' <<<"$handbuch"
# Every key and mouse action the game's help names.
for taste in '^\.B S$' '^\.B A$' '^\.B I$' '^\.B B$' '^\.B L$' '^\.BR F1 ", " H$' '^\.B Space$' \
    '^\.BR P ", " Pause$' '^\.B arrow keys$' '^\.B Esc$' '^\.B double click$' '^\.B click on a menu cell$' \
    '^\.B click on a sign$'; do
    pruefen "Handbuchseite nennt $taste" grep -q "$taste" <<<"$handbuch"
done
pruefen "Änderungen gepackt" gzip -t "$praefix/share/doc/zolk/changelog.gz"
pruefen "Rechte maschinenlesbar" grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$praefix/share/doc/zolk/copyright"
pruefen "Rechte mit dem Text von CC BY-SA 4.0" grep -q '^ Creative Commons Attribution-ShareAlike 4.0 International Public$' \
    "$praefix/share/doc/zolk/copyright"

version=$(QT_QPA_PLATFORM=offscreen "$praefix/games/zolk" --version)
pruefen "--version: $version" test "$version" = "Zolk 1.0I"
hilfe=$(QT_QPA_PLATFORM=offscreen "$praefix/games/zolk" --help)
for option in --help --version --ordner --server; do
    pruefen "--help nennt $option" grep -q -- "$option" <<<"$hilfe"
done
[ "$fehler" -eq 0 ] && echo "Installation in $praefix geprüft"
exit $fehler
