// SPDX-License-Identifier: GPL-3.0-or-later
#include "werkzeuge/Kopflosspiel.h"
#include "werkzeuge/Spielfeldwerkzeug.h"
#include "werkzeuge/Werkzeugaufruf.h"

namespace {

// A row holds the command word, its usage text and the function that goes with it. main passes the
// whole array on, so a new command is added here and main stays unchanged.
constexpr TWerkzeugbefehl Befehle[] = {
    {"bauen", "bauen QUELLE.json ZIEL.spf", Spielfeldwerkzeug::Bauen},
    {"zeigen", "zeigen DATEI.spf", Spielfeldwerkzeug::Zeigen},
    {"spielen", "spielen DATEI.spf --zuege FOLGE [--ordner SERVERORDNER]", Kopflosspiel::Spielen},
    {"bild", "bild DATEI.spf [--zuege FOLGE] [--ordner SERVERORDNER] ZIEL.png", Kopflosspiel::Bild},
};

} // namespace

int main(int argc, char* argv[]) {
    return WerkzeugAusfuehren(argc, argv, "spielfeld", Befehle);
}
