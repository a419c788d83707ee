// SPDX-License-Identifier: GPL-3.0-or-later
#include "Auswahlwerkzeug.h"

#include "Auswahlbefehle.h"
#include "Werkstattdokument.h"

#include <algorithm>

// Turns one mouse drag into either a new rectangular selection or a move of the present one. The
// press decides which: a cell inside the active selection starts a move, and that choice holds
// until the release. While selecting, each movement rebuilds the region in Gezogen; while moving,
// Gezogen keeps the selection as pressed and just the last cell changes. u.Auswahl is not touched
// before the release.
void TAuswahlwerkzeug::Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) {
    Zieht = true;
    Anfang = zelle;
    Letzte = zelle;
    Verschiebt = u.Auswahl.Aktiv() && u.Auswahl.Enthaelt(zelle);
    Gezogen = u.Auswahl;
}

void TAuswahlwerkzeug::Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) {
    if (!Zieht)
        return;
    Letzte = zelle;
    if (Verschiebt)
        return;
    // The rectangle within the grid.
    const int32_t links = std::max(std::min(Anfang.X(), zelle.X()), 0);
    const int32_t oben = std::max(std::min(Anfang.Y(), zelle.Y()), 0);
    const int32_t rechts = std::min(std::max(Anfang.X(), zelle.X()), u.Dokument.Spalten() - 1);
    const int32_t unten = std::min(std::max(Anfang.Y(), zelle.Y()), u.Dokument.Zeilen() - 1);
    Gezogen = TWerkstattauswahl{};
    // A drag wholly beyond an edge leaves the region empty: columns 12 to 15 on a grid 10 wide
    // give links 12 and rechts 9.
    if (rechts >= links && unten >= oben) {
        Gezogen.Ort = TZolkElemente(links, oben);
        Gezogen.Bereich = u.Dokument.Ausschnitt(Gezogen.Ort, rechts - links + 1, unten - oben + 1);
    }
}

std::vector<TZolkElemente> TAuswahlwerkzeug::Vorschau() const {
    if (!Zieht || !Verschiebt)
        return {};
    // Where the selected cells would go.
    std::vector<TZolkElemente> zellen;
    const TWerkstattbereich& b = Gezogen.Bereich;
    const int32_t dx = Letzte.X() - Anfang.X();
    const int32_t dy = Letzte.Y() - Anfang.Y();
    // Just the rim is listed: a full 3x3 block yields 8 cells, as its centre has neighbours on all
    // four sides.
    for (int32_t y = 0; y < b.Hoehe(); ++y)
        for (int32_t x = 0; x < b.Breite(); ++x)
            if (b.Code(x, y) != TWerkstattbereich::Leer &&
                (!b.Enthaelt(x - 1, y) || !b.Enthaelt(x + 1, y) || !b.Enthaelt(x, y - 1) || !b.Enthaelt(x, y + 1)))
                zellen.emplace_back(Gezogen.Ort.X() + x + dx, Gezogen.Ort.Y() + y + dy);
    return zellen;
}

bool TAuswahlwerkzeug::Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) {
    if (!Zieht)
        return false;
    // Bewegen ignores calls once Zieht is false, so the flag falls after it.
    Bewegen(u, zelle);
    Zieht = false;
    if (!Verschiebt) {
        u.Auswahl = Anfang == zelle && !u.Dokument.Innen(zelle.X(), zelle.Y()) ? TWerkstattauswahl{} : Gezogen;
        return false;
    }
    TAuswahlbefehle::Verschieben(u, zelle.X() - Anfang.X(), zelle.Y() - Anfang.Y());
    return zelle.X() != Anfang.X() || zelle.Y() != Anfang.Y();
}
