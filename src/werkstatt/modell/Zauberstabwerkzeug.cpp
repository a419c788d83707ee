// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zauberstabwerkzeug.h"

#include "Werkstattdokument.h"

// Pressing replaces the whole selection with the cells GleicheCodes finds, so moving does nothing
// and the release reports no edit of the model.
void TZauberstabwerkzeug::Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) {
    TWerkstattauswahl auswahl;
    auswahl.Bereich = u.Dokument.GleicheCodes(zelle.X(), zelle.Y(), auswahl.Ort);
    u.Auswahl = auswahl;
}

void TZauberstabwerkzeug::Bewegen(TWerkzeugumgebung&, TZolkElemente) {}

bool TZauberstabwerkzeug::Loslassen(TWerkzeugumgebung&, TZolkElemente) {
    return false;
}
