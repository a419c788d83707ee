// SPDX-License-Identifier: GPL-3.0-or-later
#include "Schlangenwerkzeug.h"

#include "Werkstattdokument.h"

// Collects the snake's path in Weg while the mouse is dragged: the press starts it, moves lengthen
// or shorten it, and the release hands it to the document and empties it. An empty Weg means that
// no drag is under way.
void TSchlangenwerkzeug::Druecken(TWerkzeugumgebung&, TZolkElemente zelle) {
    Weg = {zelle};
}

void TSchlangenwerkzeug::Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) {
    if (Weg.empty() || zelle == Weg.back())
        return;
    const auto schritte = TWerkstattmodell::Linienzellen(Weg.back().X(), Weg.back().Y(), zelle.X(), zelle.Y(), true);
    // Index 0 is the cell the path already ends on. From path A, B, C a step to B removes C.
    for (size_t i = 1; i < schritte.size(); ++i) {
        // Back onto the cell before: the snake is drawn back.
        if (Weg.size() >= 2 && schritte[i] == Weg[Weg.size() - 2])
            Weg.pop_back();
        else if (u.Dokument.Innen(schritte[i].X(), schritte[i].Y()))
            Weg.push_back(schritte[i]);
    }
}

bool TSchlangenwerkzeug::Loslassen(TWerkzeugumgebung& u, TZolkElemente) {
    // A single cell is no snake: the document stays as it was.
    const bool gesetzt = Weg.size() >= 2;
    if (gesetzt)
        u.Dokument.SchlangeSetzen(Weg);
    Weg.clear();
    return gesetzt;
}
