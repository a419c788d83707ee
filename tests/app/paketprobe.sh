#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package on this machine: packs the built game with cpack, checks it with lintian
# (no error, no warning) and its AppStream metadata with appstreamcli, installs the package with
# apt-get (waiting for the package manager's lock), starts the game its menu entry names under Xvfb with openbox for a fresh user (HOME in
# a temporary folder), closes the window through the window manager and checks that the window
# had the game's icon, that the per-user files were written to ~/.local/share/zolk and that the
# installed files are untouched (dpkg -V); then removes the package again and checks that the
# player's files are still there. The install needs root or sudo and leaves an installed zolk
# package alone (skipped, exit 77, after the package checks).
# Usage: paketprobe.sh BUILD_FOLDER
set -euo pipefail
bau=$(cd "$1" && pwd)
for werkzeug in cpack Xvfb openbox xdotool xwininfo xprop wmctrl dpkg-shlibdeps lintian appstreamcli; do
    command -v "$werkzeug" >/dev/null || { echo "fehlt: $werkzeug (scripts/abhaengigkeiten.sh --tests)"; exit 1; }
done

# apt-get waits for the package manager's lock (another apt, automatic updates).
source "$(dirname "$0")/../../scripts/paketverwaltung.sh"

arbeit=$(mktemp -d)
chmod 755 "$arbeit"
pids=()
installiert=0
aufraeumen() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ "$installiert" -eq 1 ] && apt_holen remove -y -qq zolk >/dev/null 2>&1
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

(cd "$bau" && cpack -G DEB -B "$arbeit/paket" >/dev/null)
paket=$(ls "$arbeit"/paket/zolk_*.deb)
echo "Paket: $(basename "$paket")"
case "$(basename "$paket")" in
    zolk_1.0I_"$(dpkg --print-architecture)".deb) ;;
    *) echo "FEHLER: unerwarteter Paketname"; exit 1 ;;
esac
abhaengig=$(dpkg-deb -f "$paket" Depends)
echo "Depends: $abhaengig"
for name in libqt6widgets6 libqt6multimedia6 libqt6network6 libqt6gui6 libcurl4 libsdl2-2.0-0 libc6 fonts-dejavu-core \
    qt6-translations-l10n; do
    grep -q "$name" <<<"$abhaengig" || { echo "FEHLER: Depends ohne $name"; exit 1; }
done

# What Debian asks of a package: lintian reports no error and no warning, and none of its
# hardening tags even among the pedantic ones and the notes (which are shown).
befund=$(lintian --pedantic --display-info --tag-display-limit 0 "$paket" 2>&1 |
    grep -v 'running with root privileges' || true)
[ -z "$befund" ] || echo "$befund"
if grep -qE '^[EW]: ' <<<"$befund"; then
    echo "FEHLER: lintian meldet Fehler oder Warnungen"
    exit 1
fi
if grep -qE 'hardening|unstripped|binary-has-unneeded-section' <<<"$befund"; then
    echo "FEHLER: lintian vermisst die Härtung oder das Strippen"
    exit 1
fi
echo "lintian: keine Fehler, keine Warnungen, keine Härtungshinweise"
mkdir "$arbeit/inhalt"
dpkg-deb -x "$paket" "$arbeit/inhalt"
appstreamcli validate --no-net "$arbeit"/inhalt/usr/share/metainfo/*.metainfo.xml \
    || { echo "FEHLER: AppStream-Daten ungültig"; exit 1; }
# Every program's metadata names the project's licences and no made-up address; the copyright
# file gives those licences and covers each metadata file.
rechte=$arbeit/inhalt/usr/share/doc/zolk/copyright
for meta in "$arbeit"/inhalt/usr/share/metainfo/*.metainfo.xml; do
    name=$(basename "$meta")
    grep -qx '  <project_license>GPL-3.0-or-later AND CC-BY-SA-4.0</project_license>' "$meta" \
        || { echo "FEHLER: $name nennt nicht die Lizenzen des Projekts"; exit 1; }
    ! grep -qE '://[^/<"]*\.invalid' "$meta" || { echo "FEHLER: $name nennt eine erfundene Adresse"; exit 1; }
    grep -q "/$name\$" "$rechte" || { echo "FEHLER: copyright nennt $name nicht"; exit 1; }
done
[ "$(ls "$arbeit"/inhalt/usr/share/metainfo/*.metainfo.xml | wc -l)" -eq 2 ] \
    || { echo "FEHLER: nicht zwei AppStream-Dateien"; exit 1; }
for lizenz in GPL-3+ CC-BY-SA-4.0 CC0-1.0; do
    grep -qx "License: $lizenz" "$rechte" || { echo "FEHLER: copyright ohne die Lizenz $lizenz"; exit 1; }
done
[ -x "$arbeit/inhalt/usr/games/zolk" ] || { echo "FEHLER: das Spiel liegt nicht in /usr/games"; exit 1; }

if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
    echo "übersprungen: braucht root oder sudo"
    exit 77
fi
if dpkg-query -W -f='${Status}' zolk 2>/dev/null | grep -q "install ok installed"; then
    echo "übersprungen: zolk ist schon installiert und bleibt es"
    exit 77
fi

chmod 644 "$paket"
apt_holen install -y -qq "$paket" >/dev/null 2>"$arbeit/apt.log" || { cat "$arbeit/apt.log"; exit 1; }
installiert=1

eintrag=/usr/share/applications/invalid.zolk.Zolk.desktop
[ -f "$eintrag" ] || { echo "FEHLER: kein Menüeintrag"; exit 1; }
befehl=$(sed -n 's/^Exec=//p' "$eintrag")
[ "$befehl" = /usr/games/zolk ] || { echo "FEHLER: der Menüeintrag startet $befehl, nicht /usr/games/zolk"; exit 1; }
programm=$(command -v "$befehl") || { echo "FEHLER: $befehl fehlt"; exit 1; }
echo "Menüeintrag startet: $programm"

# A fresh user: an empty home, nothing of the caller's XDG folders.
zuhause=$arbeit/zuhause
mkdir -p "$zuhause"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME QT_QPA_PLATFORM

source "$(dirname "$0")/fenstermanager.sh"
fenstermanager_starten "$arbeit"

fehler=0
starten() {
    (cd "$zuhause" && HOME="$zuhause" exec "$befehl") >"$arbeit/spiel.log" 2>&1 &
    spiel=$!
    pids+=($spiel)
    local fenster
    fenster=$(fenster_warten "$spiel" Zolk) || { echo "FEHLER: kein Fenster"; cat "$arbeit/spiel.log"; exit 1; }
    local symbol=""
    for _ in $(seq 100); do
        symbol=$(xprop -id "$fenster" _NET_WM_ICON 2>/dev/null | grep '^_NET_WM_ICON(CARDINAL) = ' || true)
        [ -n "$symbol" ] && break
        sleep 0.05
    done
    if [ -z "$symbol" ]; then
        echo "FEHLER: das Fenster hat kein Symbol"
        fehler=1
    fi
    wmctrl -i -c "$fenster"
    for _ in $(seq 600); do kill -0 "$spiel" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$spiel" 2>/dev/null; then echo "FEHLER: das Spiel endet nicht"; exit 1; fi
}

starten
spielerordner=$zuhause/.local/share/zolk
for datei in Daten.dat Bestenliste.dat Spielfelder; do
    if [ -e "$spielerordner/$datei" ]; then
        echo "geschrieben: ~/.local/share/zolk/$datei"
    else
        echo "FEHLER: ~/.local/share/zolk/$datei fehlt"
        fehler=1
    fi
done
# The first start puts the bundled playfields, read from the data folder, into the play list.
if ! grep -aq "01 Wiese" "$spielerordner/Daten.dat"; then
    echo "FEHLER: die Spielliste in Daten.dat kennt die installierten Spielfelder nicht"
    fehler=1
fi
veraendert=$(dpkg -V zolk || true)
if [ -n "$veraendert" ]; then
    echo "FEHLER: installierte Dateien verändert:"
    echo "$veraendert"
    fehler=1
fi
if [ -n "$(find /usr/share/zolk "$(dirname "$programm")" -maxdepth 2 \( -name Daten.dat -o -name Bestenliste.dat -o -name Internet \) 2>/dev/null)" ]; then
    echo "FEHLER: Dateien des Spielers im installierten Baum"
    fehler=1
fi

# The second start finds the settings of the first.
vorher=$(md5sum <"$spielerordner/Bestenliste.dat")
starten
[ "$(md5sum <"$spielerordner/Bestenliste.dat")" = "$vorher" ] || { echo "FEHLER: Bestenliste verändert"; fehler=1; }

apt_holen remove -y -qq zolk >/dev/null 2>&1
installiert=0
[ ! -e "$programm" ] || { echo "FEHLER: $programm nach dem Entfernen noch da"; fehler=1; }
for datei in Daten.dat Bestenliste.dat; do
    [ -f "$spielerordner/$datei" ] || { echo "FEHLER: $datei nach dem Entfernen weg"; fehler=1; }
done
[ "$fehler" -eq 0 ] && echo "Paket installiert, gestartet, geschlossen und entfernt"
exit $fehler
