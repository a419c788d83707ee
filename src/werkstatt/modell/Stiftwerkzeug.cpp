// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stiftwerkzeug.h"

#include "Werkstattdokument.h"

// Paints along the dragged path and makes one stroke of it: the press opens the stroke in the
// document, moves paint each cell since Letzte, and the release closes it. Zieht is true between
// press and release, so a move or release without a press changes nothing.
void TStiftwerkzeug::Malen(TWerkzeugumgebung& u, TZolkElemente zelle) {
    // For a stamp of 4 by 3 cells both offsets are 1, from (4 - 1) / 2 and (3 - 1) / 2.
    if (!u.Stempel.IstLeer()) {
        // The stamp's middle under the mouse.
        u.Dokument.Stempeln(TZolkElemente(zelle.X() - (u.Stempel.Breite() - 1) / 2, zelle.Y() - (u.Stempel.Hoehe() - 1) / 2),
                          u.Stempel);
        return;
    }
    u.Dokument.Pinseln(TWerkstattmodell::Pinselzellen({zelle}, u.Pinselgroesse), u.Pinselcode);
}

void TStiftwerkzeug::Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) {
    Zieht = true;
    Letzte = zelle;
    u.Dokument.StrichBeginnen(u.Stempel.IstLeer() ? u.Pinselname + QStringLiteral(" gemalt") : QStringLiteral("Gestempelt"));
    Malen(u, zelle);
}

void TStiftwerkzeug::Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) {
    if (!Zieht || zelle == Letzte)
        return;
    // A fast drag leaves no gaps: every cell between the last and this one.
    const auto weg = TWerkstattmodell::Linienzellen(Letzte.X(), Letzte.Y(), zelle.X(), zelle.Y(), false);
    // Index 0 is Letzte, painted already.
    for (size_t i = 1; i < weg.size(); ++i)
        Malen(u, weg[i]);
    Letzte = zelle;
}

bool TStiftwerkzeug::Loslassen(TWerkzeugumgebung& u, TZolkElemente) {
    if (!Zieht)
        return false;
    Zieht = false;
    u.Dokument.StrichBeenden();
    return true;
}
