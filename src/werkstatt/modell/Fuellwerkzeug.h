// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattwerkzeug.h"

// The bucket: fills the 4-connected area of equal codes with the brush's code.
class TFuellwerkzeug final : public TWerkstattwerkzeug {
public:
    void Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    void Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    bool Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) override;

};
