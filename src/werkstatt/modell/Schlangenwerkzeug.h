// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattwerkzeug.h"

// Draws the snake's start from its tail to its head along neighbouring cells; dragging back
// onto the cell before takes the last one back.
class TSchlangenwerkzeug final : public TWerkstattwerkzeug {
public:
    void Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    void Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    bool Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    std::vector<TZolkElemente> Vorschau() const override { return Weg; }

private:
    std::vector<TZolkElemente> Weg;
};
