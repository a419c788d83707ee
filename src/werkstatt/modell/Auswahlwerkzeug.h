// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattwerkzeug.h"

// The rectangle selection: a drag outside the selection selects the cells of the rectangle, a
// drag inside it moves the selected cells (one step, joined with moves right before it).
class TAuswahlwerkzeug final : public TWerkstattwerkzeug {
public:
    void Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    void Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    bool Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    std::vector<TZolkElemente> Vorschau() const override;

private:
    bool Zieht = false;
    bool Verschiebt = false;
    TZolkElemente Anfang;
    TZolkElemente Letzte;
    TWerkstattauswahl Gezogen;
};
