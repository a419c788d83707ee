// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bestenlistendaten.h"

#include <cstdint>
#include <string>
#include <vector>

class TDateiLeser;
class TDateiSchreiber;
class TLeinwand;
class TSpielernamenfrage;

// The one list of the points of finished games, highest first, at most ten after a new entry.
class TPunktzahlBestenliste {
public:
    std::vector<TBestenlistenDaten> Eintraege;

    // Asks for the name (once per game) only when the value enters the list.
    void Eintragen(uint32_t wert, TSpielernamenfrage& namensfrage);
    void Einfuegen(std::string spieler, uint32_t wert);
    void MarkierungenLoeschen();
    bool HatEintraege() const { return !Eintraege.empty(); }
    void Leeren() { Eintraege.clear(); }

    // The list block: reserved int32, entry count, entry records.
    bool Schreiben(TDateiSchreiber& datei) const;
    void Lesen(TDateiLeser& datei);

    void Zeichnen(TLeinwand& leinwand) const;
};
