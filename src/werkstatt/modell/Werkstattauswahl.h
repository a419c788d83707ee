// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattbereich.h"
#include "level/Zolkelemente.h"

// The selected cells of the grid: where the region lies and which of its cells are chosen, with
// the codes they had when they were chosen or put there.
struct TWerkstattauswahl {
    TZolkElemente Ort{0, 0};
    TWerkstattbereich Bereich;
    // The model's step that last moved it: a move right after it joins that step.
    uint64_t Schritt = 0;

    bool Aktiv() const { return !Bereich.IstLeer(); }
    bool Enthaelt(TZolkElemente zelle) const {
        return Bereich.Enthaelt(zelle.X() - Ort.X(), zelle.Y() - Ort.Y());
    }
};
