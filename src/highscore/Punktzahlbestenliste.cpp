// SPDX-License-Identifier: GPL-3.0-or-later
#include "Punktzahlbestenliste.h"

#include "Eintragsfolge.h"
#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"

namespace {
// Handed to both ways in, Eintragen with its prompt and Einfuegen with a name already known, so
// that they rank alike: 900 stands above 700.
constexpr auto Ordnung = Eintragsfolge::TRangordnung::GroessteZuerst;
}

void TPunktzahlBestenliste::Eintragen(uint32_t wert, TSpielernamenfrage& namensfrage) {
    Eintragsfolge::Eintragen(Eintraege, Ordnung, wert, namensfrage);
}

void TPunktzahlBestenliste::Einfuegen(std::string spieler, uint32_t wert) {
    Eintragsfolge::Einfuegen(Eintraege, Ordnung, std::move(spieler), wert);
}

void TPunktzahlBestenliste::MarkierungenLoeschen() {
    Eintragsfolge::MarkierungenLoeschen(Eintraege);
}

bool TPunktzahlBestenliste::Schreiben(TDateiSchreiber& datei) const {
    datei.Int32(0);
    return Eintragsfolge::EintraegeSchreiben(datei, Eintraege);
}

// Mirrors Schreiben: the reserved number must be consumed first, or it would be taken for the
// entry count. Entries already held stay, and those read go below them without being sorted.
void TPunktzahlBestenliste::Lesen(TDateiLeser& datei) {
    datei.Int32(); // reserved
    Eintragsfolge::EintraegeLesen(datei, Eintraege);
}

void TPunktzahlBestenliste::Zeichnen(TLeinwand& leinwand) const {
    Eintragsfolge::TabelleZeichnen(leinwand, QStringLiteral("Bestenliste"), QStringLiteral("Punkte"),
                                   Eintraege);
}
