// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Formwerkzeug.h"
#include "Werkstattmodell.h"

// A straight line of cells.
class TLinienwerkzeug final : public TFormwerkzeug {
protected:
    std::vector<TZolkElemente> Form(TZolkElemente a, TZolkElemente b, bool gefuellt) const override {
        // A line has no inside to fill, so the flag is ignored; both ends go on in the order
        // received, as in the pencil's call.
        static_cast<void>(gefuellt);
        return TWerkstattmodell::Linienzellen(a.X(), a.Y(), b.X(), b.Y(), false);
    }
    QString Titel() const override { return QStringLiteral("Linie"); }
};
