// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fuellwerkzeug.h"

#include "Werkstattmodell.h"

// Fills from the pressed cell with the brush's code at once; moving does nothing, and the release
// only reports true.
void TFuellwerkzeug::Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) {
    u.Modell.Fuellen(zelle.X(), zelle.Y(), u.Pinselcode);
}

void TFuellwerkzeug::Bewegen(TWerkzeugumgebung&, TZolkElemente) {}

bool TFuellwerkzeug::Loslassen(TWerkzeugumgebung&, TZolkElemente) {
    return true;
}
