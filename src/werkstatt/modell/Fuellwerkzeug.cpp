// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fuellwerkzeug.h"

#include "Werkstattdokument.h"

// Fills on the press itself; movement does nothing, and the release returns true whether or not a
// cell changed.
void TFuellwerkzeug::Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) {
    u.Dokument.Fuellen(zelle.X(), zelle.Y(), u.Pinselcode);
}

void TFuellwerkzeug::Bewegen(TWerkzeugumgebung&, TZolkElemente) {}

bool TFuellwerkzeug::Loslassen(TWerkzeugumgebung&, TZolkElemente) {
    return true;
}
