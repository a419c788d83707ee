#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks the workshop's part of the tree: the
# program, its desktop entry and AppStream metadata (validated), its icons, its manual page; the
# installed program answers --version and --help.
# Usage: installation.sh BUILD_FOLDER
set -euo pipefail
bau=$1
command -v desktop-file-validate >/dev/null || { echo "fehlt: desktop-file-validate (scripts/abhaengigkeiten.sh)"; exit 1; }
praefix=$(mktemp -d)
trap 'rm -rf "$praefix"' EXIT
cmake --install "$bau" --prefix "$praefix" >/dev/null

fehler=0
pruefen() { # DESCRIPTION COMMAND...
    local was=$1
    shift
    if ! "$@"; then
        echo "FEHLER: $was"
        fehler=1
    fi
}
pruefen "games/zolk-werkstatt ausführbar" test -x "$praefix/games/zolk-werkstatt"
desktop=$praefix/share/applications/invalid.zolk.Werkstatt.desktop
pruefen "Desktop-Eintrag gültig" desktop-file-validate "$desktop"
pruefen "Desktop-Eintrag startet zolk-werkstatt" grep -qx "Exec=$praefix/games/zolk-werkstatt %f" "$desktop"
pruefen "Desktop-Eintrag nennt das Symbol" grep -qx 'Icon=zolk-werkstatt' "$desktop"
metainfo=$praefix/share/metainfo/invalid.zolk.Werkstatt.metainfo.xml
if command -v appstreamcli >/dev/null; then
    pruefen "AppStream gültig" appstreamcli validate --no-net "$metainfo"
else
    pruefen "AppStream da" test -s "$metainfo"
fi
pruefen "Symbol SVG" test -s "$praefix/share/icons/hicolor/scalable/apps/zolk-werkstatt.svg"
for groesse in 16 24 32 48 64 128 256; do
    png=$praefix/share/icons/hicolor/${groesse}x${groesse}/apps/zolk-werkstatt.png
    pruefen "Symbol ${groesse}px misst ${groesse}x${groesse}" \
        test "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')" = "${groesse}x${groesse}"
done
pruefen "Handbuchseite in Abschnitt 6" bash -c "gzip -dc '$praefix/share/man/man6/zolk-werkstatt.6.gz' | grep -q '^\.TH ZOLK\\\\-WERKSTATT 6'"
if command -v man >/dev/null; then
    pruefen "Handbuchseite lesbar" bash -c "MANWIDTH=80 man -l '$praefix/share/man/man6/zolk-werkstatt.6.gz' 2>/dev/null | grep -q 'Zolk Werkstatt'"
fi
version=$(QT_QPA_PLATFORM=offscreen "$praefix/games/zolk-werkstatt" --version)
pruefen "--version: $version" grep -q '^Zolk Werkstatt ' <<<"$version"
hilfe=$(QT_QPA_PLATFORM=offscreen "$praefix/games/zolk-werkstatt" --help)
for option in --help --version --ordner DATEI; do
    pruefen "--help nennt $option" grep -q -- "$option" <<<"$hilfe"
done
[ "$fehler" -eq 0 ] && echo "Werkstatt in $praefix geprüft"
exit $fehler
