// SPDX-License-Identifier: GPL-3.0-or-later
#include "Freispielpunktzahlbestenliste.h"

#include "Eintragsfolge.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"

namespace {
// Higher points rank first. The class keeps the name and the entries, while Eintragsfolge does the
// ranking, the prompt, the entry records and the table.
constexpr auto Ordnung = Eintragsfolge::TRangordnung::GroessteZuerst;
}

void TFreispielPunktzahlBestenliste::Eintragen(uint32_t wert, TSpielernamenfrage& namensfrage) {
    Eintragsfolge::Eintragen(Eintraege, Ordnung, wert, namensfrage);
}

void TFreispielPunktzahlBestenliste::Einfuegen(std::string spieler, uint32_t wert) {
    Eintragsfolge::Einfuegen(Eintraege, Ordnung, std::move(spieler), wert);
}

void TFreispielPunktzahlBestenliste::MarkierungenLoeschen() {
    Eintragsfolge::MarkierungenLoeschen(Eintraege);
}

bool TFreispielPunktzahlBestenliste::Schreiben(TDateiSchreiber& datei) const {
    datei.Int32(0);
    const bool ok = datei.CodiertSchreiben(Name, ListennamenSchluessel);
    // The entries are written before ok is looked at, so a failed name does not cut the block
    // short.
    return Eintragsfolge::EintraegeSchreiben(datei, Eintraege) && ok;
}

// Must take the fields in the order Schreiben puts them. The name is replaced, but the entries are
// appended to those already held, so start from an empty list.
void TFreispielPunktzahlBestenliste::Lesen(TDateiLeser& datei) {
    datei.Int32(); // reserved
    Name = datei.CodiertLesen(ListennamenSchluessel);
    Eintragsfolge::EintraegeLesen(datei, Eintraege);
}

void TFreispielPunktzahlBestenliste::Zeichnen(TLeinwand& leinwand) const {
    Eintragsfolge::TabelleZeichnen(leinwand, Eintragsfolge::Tabellentitel(Name), QStringLiteral("Punkte"),
                                   Eintraege);
}
