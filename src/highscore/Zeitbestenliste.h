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

// The whole seconds in which one playfield was completed, fewest first, at most ten after a
// new entry. Keyed by the playfield's identity number; Name is what the chooser and title show.
class TZeitBestenliste {
public:
    int32_t SpielfeldKennung = 0;
    std::string Name;
    std::vector<TBestenlistenDaten> Eintraege;

    void Eintragen(uint32_t wert, TSpielernamenfrage& namensfrage);
    void Einfuegen(std::string spieler, uint32_t wert);
    void MarkierungenLoeschen();
    bool HatEintraege() const { return !Eintraege.empty(); }
    void Leeren() { Eintraege.clear(); }

    // The list block: reserved int32, identity number, coded name, entry count, entry records.
    bool Schreiben(TDateiSchreiber& datei) const;
    void Lesen(TDateiLeser& datei);

    void Zeichnen(TLeinwand& leinwand) const;
};
