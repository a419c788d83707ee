// SPDX-License-Identifier: GPL-3.0-or-later
#include "Formwerkzeug.h"

#include "Werkstattmodell.h"

// Draws a shape by dragging: pressing fixes one corner, each move works out Zellen afresh from
// there, and only the release writes them to the model, in a single call.
void TFormwerkzeug::Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) {
    Zieht = true;
    Anfang = zelle;
    Bewegen(u, zelle);
}

void TFormwerkzeug::Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) {
    if (Zieht)
        Zellen = TWerkstattmodell::Pinselzellen(Form(Anfang, zelle, u.Gefuellt), u.Pinselgroesse);
}

bool TFormwerkzeug::Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) {
    if (!Zieht)
        return false;
    // The release may come at a cell no move has reported, so the shape is worked out once more.
    Bewegen(u, zelle);
    Zieht = false;
    u.Modell.ZellenSetzen(Titel(), Zellen, u.Pinselcode);
    Zellen.clear();
    return true;
}
