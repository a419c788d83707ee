// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class TWerkstattmodell;
struct TSpielordner;

// How a hand-over ended.
enum class TWeitergabe {
    Erledigt,
    Fehler,  // refused or failed: `fehler` says why, nothing was changed
    Rueckfrage, // it would replace something: `fehler` says what; nothing was changed
};

// Handing a playfield on: into the game's own playfield folder, or onto a download server.
// Nothing is replaced without the caller's consent (`ersetzen`).
class TVeroeffentlichung {
public:
    // A name the game and the catalogue take: letters, digits, blanks, '-' and '_', no dot, at
    // most 64 characters, all of them in Windows-1252.
    static bool NameGueltig(const QString& name);
    // Why a name is refused, naming the characters that are not allowed; empty for a good name.
    static QString Namensfehler(const QString& name);

    // Writes the playfield as <user folder>/Spielfelder/NAME.spf, where the game's selection finds
    // it at its next start. The name of a bundled playfield is refused (a player's file would hide
    // it, or in a folder of both replace it); `eigene` are the files earlier take-overs wrote,
    // which in such a folder may be replaced. An existing file is replaced only when `ersetzen`.
    static TWeitergabe InsSpiel(const TWerkstattmodell& modell, const TSpielordner& ordner, const QString& name,
                                bool ersetzen, const QStringList& eigene, QString& ziel, QString& fehler);
    // Without replacing anything.
    static bool InsSpiel(const TWerkstattmodell& modell, const TSpielordner& ordner, const QString& name,
                         QString& ziel, QString& fehler);

    // A number no playfield in the game's folders has (bundled or the player's): the first from
    // `ab` up. A copy of a playfield starts with it, so it is not taken for the one it came from.
    static int32_t FreieNummer(const TSpielordner& ordner, int32_t ab);

    // The number a playfield of that name gets in the catalogue source: its entry's, else the
    // playfield's own when no entry has it, else the next one above every number there.
    static int32_t Nummervorschlag(const QString& katalogquelle, const QString& name, int32_t eigene);

    // Adds the playfield to a download server's catalogue source, or updates its entry (the one
    // with this name and number; its "quelle" or "datei" is written anew, its picture lists stay):
    // a new entry's source is written as "spielfelder/NAME.json" beside the catalogue source. An
    // entry of this name with another number, or of this number with another name, is replaced
    // only when `ersetzen`. A catalogue source that does not exist is made, with `basis`. Only the
    // lines of the entry change. Then the served folder `zielordner` is built again by the
    // catalogue tool, with `basis` as the server's address when given. A playfield larger than the
    // game downloads, or one it would refuse, is refused with its figure and the limit. A
    // catalogue that does not build leaves the source and the playfield's file as they were.
    static TWeitergabe Veroeffentlichen(const TWerkstattmodell& modell, const QString& katalogquelle,
                                        const QString& name, int32_t nummer, const QString& zielordner,
                                        const QString& basis, bool ersetzen, QString& bericht, QString& fehler);
    static bool Veroeffentlichen(const TWerkstattmodell& modell, const QString& katalogquelle, const QString& name,
                                 int32_t nummer, const QString& zielordner, const QString& basis, QString& bericht,
                                 QString& fehler);
};
