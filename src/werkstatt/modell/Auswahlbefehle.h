// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Werkstattwerkzeug.h"

#include <functional>
#include <memory>

class QMimeData;

// What can be done with the selected cells: copy, cut, paste and delete through the clipboard's
// data, move, mirror, turn, and take them as the pencil's stamp. A move, mirror or turn right
// after a paste or move of the same selection lifts the cells as they were: what they pass over
// comes back, and the moves join into one step.
class TAuswahlbefehle {
public:
    // The selected cells as the clipboard takes them (our own type and a picture); null without
    // a selection.
    static std::unique_ptr<QMimeData> Kopieren(const TWerkzeugumgebung& u);
    static std::unique_ptr<QMimeData> Ausschneiden(TWerkzeugumgebung& u);
    static void Loeschen(TWerkzeugumgebung& u);
    // Puts the region of the clipboard's data at `ort` and selects it; false when the data holds
    // none.
    static bool Einfuegen(TWerkzeugumgebung& u, const QMimeData& daten, TZolkElemente ort);
    static void Verschieben(TWerkzeugumgebung& u, int32_t dx, int32_t dy);
    static void Spiegeln(TWerkzeugumgebung& u, bool waagerecht);
    static void Drehen(TWerkzeugumgebung& u, bool rechts);
    static void AlsStempel(TWerkzeugumgebung& u);

private:
    // Replaces the selected cells in place by `umbildung` of them, as one undo step.
    static void Umbilden(TWerkzeugumgebung& u, const QString& titel,
                         const std::function<TWerkstattbereich(const TWerkstattbereich&)>& umbildung);
    // The selected codes: as lifted while the selection floats, else as the grid has them now.
    static TWerkstattbereich Zellen(const TWerkzeugumgebung& u);
    static bool Schwebt(const TWerkzeugumgebung& u);
};
