// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bestenlistendaten.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class TDateiLeser;
class TDateiSchreiber;
class TLeinwand;
class TSpielernamenfrage;

// The rules the three list kinds share: they differ only in which way the values rank and in
// the texts of their table. Each list kind keeps its entries and hands them to these functions.
namespace Eintragsfolge {

enum class TRangordnung { GroessteZuerst, KleinsteZuerst };

inline constexpr size_t ListenLaenge = 10;

// True when the value enters the list: room left, or it beats the tenth entry strictly.
bool Qualifiziert(const std::vector<TBestenlistenDaten>& eintraege, TRangordnung ordnung, uint32_t wert);

// Qualification, then the name prompt (once per game), then the insertion.
void Eintragen(std::vector<TBestenlistenDaten>& eintraege, TRangordnung ordnung, uint32_t wert,
               TSpielernamenfrage& namensfrage);

// Inserts before the first entry the value beats strictly (equal values go below the older
// ones), marks it new, and cuts the list to ten entries.
void Einfuegen(std::vector<TBestenlistenDaten>& eintraege, TRangordnung ordnung, std::string spieler,
               uint32_t wert);

void MarkierungenLoeschen(std::vector<TBestenlistenDaten>& eintraege);

// The entry count followed by the entry records.
bool EintraegeSchreiben(TDateiSchreiber& datei, const std::vector<TBestenlistenDaten>& eintraege);
// Appends as many records as the count promises and the file still holds: a count beyond the
// end of the file stops there, without allocating for the missing records.
void EintraegeLesen(TDateiLeser& datei, std::vector<TBestenlistenDaten>& eintraege);

// The high-score table on the window's canvas (client width = canvas width).
void TabelleZeichnen(TLeinwand& leinwand, const QString& titel, const QString& wertkopf,
                     const std::vector<TBestenlistenDaten>& eintraege);

// "Bestenliste" alone or followed by a blank and the list's name.
QString Tabellentitel(const std::string& name);

} // namespace Eintragsfolge
