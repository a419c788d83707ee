// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class TLeinwand;

// What the level needs of the game controller: the direction byte, the heading from neck to head
// and the drawing of the status values. The controller implements it.
class TLevelsteuerung {
public:
    // Direction code: 0 none, 1 right, 2 left, 3 up, 4 down.
    virtual uint8_t Richtung() const = 0;
    virtual void RichtungSetzen(uint8_t richtung) = 0;
    // The direction from the neck to the head.
    virtual uint8_t Startrichtung() const = 0;
    // Playfield number and target time of the status panel.
    virtual void LevelwerteZeichnen(TLeinwand& leinwand) = 0;
    // Points, lives and running time of the status panel.
    virtual void PunkteZeichnen(TLeinwand& leinwand) = 0;

protected:
    ~TLevelsteuerung() = default;
};
