// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattauswahl.h"
#include "Werkstattmodell.h"

#include <QUndoCommand>
#include <optional>

class TWerkstattdokument;

// How commands merge into the one before: a stroke's pieces, a field's changes, a floating
// region's moves. Each kind merges only with its own.
enum class TBefehlsart : int { Einzeln = -1, Strich = 1, Feld = 2, Schweben = 3 };

// One edit of the workshop's document on its undo stack: the step it changes (never the grid)
// and the selection before and after it. Its first redo is the edit itself.
class TWerkstattbefehl final : public QUndoCommand {
public:
    TWerkstattbefehl(TWerkstattdokument& dokument, TBearbeitungsschritt schritt, TBefehlsart art, uint64_t schluessel,
                     const TWerkstattauswahl& auswahlVorher, std::optional<TWerkstattauswahl> auswahlNachher);

    void redo() override;
    void undo() override;
    int id() const override { return static_cast<int>(Art); }
    bool mergeWith(const QUndoCommand* anderer) override;

    const TBearbeitungsschritt& Schritt() const { return Inhalt; }
    uint64_t Nummer() const { return Inhalt.Nummer; }

private:
    void TextSetzen();

    TWerkstattdokument& Dokument;
    TBearbeitungsschritt Inhalt;
    TBefehlsart Art;
    // The stroke's number or the field's key: only equal keys merge.
    uint64_t Schluessel;
    TWerkstattauswahl AuswahlVorher;
    std::optional<TWerkstattauswahl> AuswahlNachher;
};
