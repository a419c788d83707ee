// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattwerkzeug.h"

// The picker: the code under the mouse becomes the brush (also Alt+click or the right button
// with any tool).
class TPipettenwerkzeug final : public TWerkstattwerkzeug {
public:
    void Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    void Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    bool Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) override;

};
