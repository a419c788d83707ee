// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zeitbestenliste.h"

#include "Eintragsfolge.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"

namespace {
// Fewest seconds rank first. Both ways of adding an entry use this constant, so they cannot sort
// the list differently.
constexpr auto Ordnung = Eintragsfolge::TRangordnung::KleinsteZuerst;
}

void TZeitBestenliste::Eintragen(uint32_t wert, TSpielernamenfrage& namensfrage) {
    Eintragsfolge::Eintragen(Eintraege, Ordnung, wert, namensfrage);
}

void TZeitBestenliste::Einfuegen(std::string spieler, uint32_t wert) {
    Eintragsfolge::Einfuegen(Eintraege, Ordnung, std::move(spieler), wert);
}

void TZeitBestenliste::MarkierungenLoeschen() {
    Eintragsfolge::MarkierungenLoeschen(Eintraege);
}

// Writes the block in the order Lesen takes it back; the leading 0 fills the reserved field.
bool TZeitBestenliste::Schreiben(TDateiSchreiber& datei) const {
    datei.Int32(0);
    datei.Int32(SpielfeldKennung);
    const bool ok = datei.CodiertSchreiben(Name, ListennamenSchluessel);
    // The entries stand left of && so that they are written even when the coded name failed;
    // either failure makes the result false.
    return Eintragsfolge::EintraegeSchreiben(datei, Eintraege) && ok;
}

// Reports no failure of its own; a caller has to ask the reader.
void TZeitBestenliste::Lesen(TDateiLeser& datei) {
    datei.Int32(); // reserved
    SpielfeldKennung = datei.Int32();
    Name = datei.CodiertLesen(ListennamenSchluessel);
    Eintragsfolge::EintraegeLesen(datei, Eintraege);
}

void TZeitBestenliste::Zeichnen(TLeinwand& leinwand) const {
    Eintragsfolge::TabelleZeichnen(leinwand, Eintragsfolge::Tabellentitel(Name),
                                   QStringLiteral("Zeit in Sekunden"), Eintraege);
}
