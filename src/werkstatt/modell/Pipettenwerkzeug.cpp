// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pipettenwerkzeug.h"

#include "Werkstattdokument.h"

// Takes the pressed cell's code as the brush, on the press alone; moving does nothing and the
// release returns false.
void TPipettenwerkzeug::Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) {
    const int32_t code = u.Dokument.Code(zelle.X(), zelle.Y());
    if (code < 0)
        return;
    // The pencil prefers a filled stamp to the brush code, so the stamp is emptied.
    u.Stempel = TWerkstattbereich();
    u.Pinselcode = code;
    if (u.CodeGewaehlt)
        u.CodeGewaehlt(code);
}

void TPipettenwerkzeug::Bewegen(TWerkzeugumgebung&, TZolkElemente) {}

bool TPipettenwerkzeug::Loslassen(TWerkzeugumgebung&, TZolkElemente) {
    return false;
}
