// SPDX-License-Identifier: GPL-3.0-or-later
#include "Padrichtung.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Waagrecht(TPadtaste richtung) {
    return richtung == TPadtaste::Links || richtung == TPadtaste::Rechts;
}

} // namespace

std::optional<TPadtaste> TPadrichtung::Stellung(int x, int y) {
    const int ax = std::abs(x);
    const int ay = std::abs(y);
    const int staerke = std::max(ax, ay);
    // The threshold depends on the state: a deflection of 14000 starts no direction from neutral,
    // but keeps one already held.
    if (staerke < (Richtung ? Ruhe : Totzone)) {
        if (staerke < Ruhe)
            Richtung.reset();
        return std::nullopt;
    }
    // The stronger axis; a tie goes to the axis held, else across.
    bool waagrecht = ax >= ay;
    if (Richtung) {
        const bool gehaltenWaagrecht = Waagrecht(*Richtung);
        const int gehalten = gehaltenWaagrecht ? ax : ay;
        const int andere = gehaltenWaagrecht ? ay : ax;
        // With right held at x = 20000, y = 23000 changes nothing, while y = 25000 exceeds 24000
        // and turns to down.
        waagrecht = andere > gehalten + Wechselspanne ? !gehaltenWaagrecht : gehaltenWaagrecht;
    }
    // The sign is read afresh, so a jump from right to left is reported without passing through
    // neutral.
    const TPadtaste neu = waagrecht ? (x < 0 ? TPadtaste::Links : TPadtaste::Rechts)
                                    : (y < 0 ? TPadtaste::Oben : TPadtaste::Unten);
    if (Richtung == neu)
        return std::nullopt;
    Richtung = neu;
    return neu;
}
