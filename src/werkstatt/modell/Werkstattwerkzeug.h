// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattauswahl.h"
#include "Werkstattdokument.h"
#include "level/Zolkelemente.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>


// What a tool may use: the document it edits, the brush and the selection. The view owns it and
// hands it to every tool; a tool never talks to a widget.
struct TWerkzeugumgebung {
    explicit TWerkzeugumgebung(TWerkstattdokument& dokument) : Dokument(dokument), Auswahl(dokument.Auswahl()) {}

    TWerkstattdokument& Dokument;
    int32_t Pinselcode = 100;
    QString Pinselname = QStringLiteral("Mauer");
    // Edge of the square a brush paints, in cells (1, 2, 3 or 5).
    int32_t Pinselgroesse = 1;
    // Rectangles and ellipses filled or as outline.
    bool Gefuellt = false;
    // A copied region painted by the pencil instead of the brush's code; empty: none.
    TWerkstattbereich Stempel;
    // The document's selection.
    TWerkstattauswahl& Auswahl;
    // The picker makes a code the brush; the window shows it.
    std::function<void(int32_t code)> CodeGewaehlt;
};

// One tool: the view tells it where the mouse was pressed, moved to and released, as cells (they
// may lie outside the grid), and draws its preview. A new tool is one new class.
class TWerkstattwerkzeug {
public:
    virtual ~TWerkstattwerkzeug() = default;

    virtual void Druecken(TWerkzeugumgebung& u, TZolkElemente zelle) = 0;
    virtual void Bewegen(TWerkzeugumgebung& u, TZolkElemente zelle) = 0;
    // True when the release finished an edit of the model.
    virtual bool Loslassen(TWerkzeugumgebung& u, TZolkElemente zelle) = 0;
    // Cells outlined while the tool is at work.
    virtual std::vector<TZolkElemente> Vorschau() const { return {}; }
    // Keys the tool takes while it is chosen (the selection's arrows); true when taken.
    virtual bool Taste(TWerkzeugumgebung&, int /*taste*/, bool /*umschalt*/) { return false; }
};
