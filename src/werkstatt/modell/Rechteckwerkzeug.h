// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Formwerkzeug.h"
#include "Werkstattmodell.h"

// A rectangle, its outline or filled.
class TRechteckwerkzeug final : public TFormwerkzeug {
protected:
    // Unlike the line, the rectangle hands the fill choice on; its corners go to Rechteckzellen in
    // the order received, without sorting them here.
    std::vector<TZolkElemente> Form(TZolkElemente a, TZolkElemente b, bool gefuellt) const override {
        return TWerkstattmodell::Rechteckzellen(a.X(), a.Y(), b.X(), b.Y(), gefuellt);
    }
    QString Titel() const override { return QStringLiteral("Rechteck"); }
};
