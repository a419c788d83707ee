// SPDX-License-Identifier: GPL-3.0-or-later
#include "werkzeuge/Katalogwerkzeug.h"
#include "werkzeuge/Werkzeugaufruf.h"

namespace {

// Each row pairs a command word with its usage text and its Katalogwerkzeug function; main hands
// the whole table to WerkzeugAusfuehren.
constexpr TWerkzeugbefehl Befehle[] = {
    {"bauen", "bauen QUELLE.json ZIELORDNER [--basis URL]", Katalogwerkzeug::Bauen},
    {"zeigen", "zeigen DATEI", Katalogwerkzeug::Zeigen},
};

} // namespace

int main(int argc, char* argv[]) {
    return WerkzeugAusfuehren(argc, argv, "katalog", Befehle);
}
