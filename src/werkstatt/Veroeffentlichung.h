// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

class TWerkstattmodell;
struct TSpielordner;

// Handing a playfield on: into the game's own playfield folder, or onto a download server.
class TVeroeffentlichung {
public:
    // A name the game and the catalogue take: letters, digits, blanks, '-' and '_', no dot, at
    // most 64 characters, all of them in Windows-1252.
    static bool NameGueltig(const QString& name);

    // Writes the playfield as <user folder>/Spielfelder/NAME.spf, where the game's selection finds
    // it at its next start (a player's file stands before a bundled one of the same name).
    static bool InsSpiel(const TWerkstattmodell& modell, const TSpielordner& ordner, const QString& name,
                         QString& ziel, QString& fehler);

    // Adds the playfield to a download server's catalogue source (or updates the entry of the
    // same name or number, keeping its picture lists): its source is written as
    // "spielfelder/NAME.json" beside the catalogue source, the entry names it. Then the served
    // folder `zielordner` is built again by the catalogue tool, with `basis` as the server's
    // address when given. A catalogue that does not build leaves the source as it was.
    static bool Veroeffentlichen(const TWerkstattmodell& modell, const QString& katalogquelle, const QString& name,
                                 int32_t nummer, const QString& zielordner, const QString& basis, QString& bericht,
                                 QString& fehler);
};
