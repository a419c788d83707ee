// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Padtaste.h"

#include <optional>

// The left stick of one pad as four direction keys. Inside the dead zone the stick says nothing;
// pushed out of it, its stronger axis decides, and a direction is taken once per push: holding
// the stick repeats nothing, turning it to another direction takes that one. Near the diagonal
// the direction held stays until the other axis is clearly stronger, so a shaky thumb does not
// flicker between two directions.
class TPadrichtung {
public:
    // An axis runs from -32768 to 32767, as SDL reports it; right and down are positive.
    static constexpr int Totzone = 16000;
    // Back to neutral below this deflection (less than the dead zone, so the edge does not flicker).
    static constexpr int Ruhe = 12000;
    // How much stronger the other axis must be to turn a held direction.
    static constexpr int Wechselspanne = 4000;

    // The stick's new position; the direction to take now, if any.
    std::optional<TPadtaste> Stellung(int x, int y);
    // The direction the stick holds; none in the dead zone.
    std::optional<TPadtaste> Gehalten() const { return Richtung; }

private:
    std::optional<TPadtaste> Richtung;
};
