// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattwerkzeug.h"

// The magic wand: selects every cell of the code clicked.
class TZauberstabwerkzeug final : public TWerkstattwerkzeug {
public:
    void Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    void Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    bool Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) override;

};
