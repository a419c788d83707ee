// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattwerkzeug.h"

// The pencil: paints the brush (a square of its size, or the stamp) under the mouse; a stroke
// is one step.
class TStiftwerkzeug final : public TWerkstattwerkzeug {
public:
    void Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    void Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    bool Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) override;

private:
    void Malen(TWerkzeugumgebung& u, TZolkElemente zelle);

    bool Zieht = false;
    TZolkElemente Letzte;
};
