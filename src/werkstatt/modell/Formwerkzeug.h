// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattwerkzeug.h"

// A shape dragged from one corner to the other (line, rectangle, ellipse): outlined while it is
// dragged, painted with the brush's size as one step when the mouse is released. The preview is
// the brushed outline within the grid, whatever the shape's area: its cost follows the outline.
class TFormwerkzeug : public TWerkstattwerkzeug {
public:
    void Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    void Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    bool Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) override;
    std::vector<TZolkElemente> Vorschau() const override { return Zieht ? Zellen : std::vector<TZolkElemente>{}; }

protected:
    // The shape's cells between the corners before the brush's size.
    virtual std::vector<TZolkElemente> Form(TZolkElemente anfang, TZolkElemente ende, bool gefuellt) const = 0;
    virtual QString Titel() const = 0;

private:
    bool Zieht = false;
    TZolkElemente Anfang;
    TZolkElemente Ende;
    std::vector<TZolkElemente> Zellen;
};
