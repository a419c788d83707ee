// SPDX-License-Identifier: GPL-3.0-or-later
#include "Werkstattbefehl.h"

#include "Werkstattdokument.h"

#include <algorithm>

namespace {

// The changes of two steps one after the other as one: each cell once, from its code before the
// first to its code after the second; cells that end as they began are left out.
std::vector<TZellaenderung> Zusammensetzen(const std::vector<TZellaenderung>& erste,
                                           const std::vector<TZellaenderung>& zweite) {
    std::vector<TZellaenderung> alle;
    alle.reserve(erste.size() + zweite.size());
    alle.insert(alle.end(), erste.begin(), erste.end());
    alle.insert(alle.end(), zweite.begin(), zweite.end());
    std::stable_sort(alle.begin(), alle.end(),
                     [](const TZellaenderung& a, const TZellaenderung& b) { return a.Index < b.Index; });
    std::vector<TZellaenderung> ergebnis;
    for (size_t i = 0; i < alle.size();) {
        size_t j = i;
        while (j + 1 < alle.size() && alle[j + 1].Index == alle[i].Index)
            ++j;
        if (alle[i].Alt != alle[j].Neu)
            ergebnis.push_back({alle[i].Index, alle[i].Alt, alle[j].Neu});
        i = j + 1;
    }
    return ergebnis;
}

} // namespace

TWerkstattbefehl::TWerkstattbefehl(TWerkstattdokument& dokument, TBearbeitungsschritt schritt, TBefehlsart art,
                                   uint64_t schluessel, const TWerkstattauswahl& auswahlVorher,
                                   std::optional<TWerkstattauswahl> auswahlNachher)
    : Dokument(dokument), Inhalt(std::move(schritt)), Art(art), Schluessel(schluessel), AuswahlVorher(auswahlVorher),
      AuswahlNachher(std::move(auswahlNachher)) {
    if (AuswahlNachher)
        AuswahlNachher->Schritt = Inhalt.Nummer;
    TextSetzen();
}

void TWerkstattbefehl::TextSetzen() {
    // Cells changed are counted in the name: "Mauer gemalt (12 Zellen)".
    const size_t zellen = Inhalt.Zellen.size();
    if (zellen == 0 || Inhalt.RasterNachher)
        setText(Inhalt.Titel);
    else if (zellen == 1)
        setText(QStringLiteral("%1 (1 Zelle)").arg(Inhalt.Titel));
    else
        setText(QStringLiteral("%1 (%2 Zellen)").arg(Inhalt.Titel).arg(zellen));
}

void TWerkstattbefehl::redo() {
    Dokument.Ausfuehren(Inhalt, false, AuswahlNachher ? &*AuswahlNachher : nullptr);
}

void TWerkstattbefehl::undo() {
    Dokument.Ausfuehren(Inhalt, true, AuswahlNachher ? &AuswahlVorher : nullptr);
}

bool TWerkstattbefehl::mergeWith(const QUndoCommand* anderer) {
    const auto* b = static_cast<const TWerkstattbefehl*>(anderer);
    if (b->Art != Art || b->Schluessel != Schluessel || Art == TBefehlsart::Einzeln)
        return false;
    switch (Art) {
    case TBefehlsart::Strich:
        // A stroke's pieces each take cells as they were before: appended in order, undone backwards.
        Inhalt.Zellen.insert(Inhalt.Zellen.end(), b->Inhalt.Zellen.begin(), b->Inhalt.Zellen.end());
        break;
    case TBefehlsart::Schweben:
        Inhalt.Zellen = Zusammensetzen(Inhalt.Zellen, b->Inhalt.Zellen);
        Inhalt.Titel = b->Inhalt.Titel;
        break;
    case TBefehlsart::Feld:
    case TBefehlsart::Einzeln:
        break;
    }
    // The values before the first, after the last.
    if (b->Inhalt.WerteNachher) {
        if (!Inhalt.WerteVorher)
            Inhalt.WerteVorher = b->Inhalt.WerteVorher;
        Inhalt.WerteNachher = b->Inhalt.WerteNachher;
    }
    if (b->AuswahlNachher) {
        AuswahlNachher = b->AuswahlNachher;
        AuswahlNachher->Schritt = Inhalt.Nummer;
    }
    TextSetzen();
    return true;
}
