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

// The points of games played in free-play mode along one chain of playfields, highest first,
// at most ten after a new entry. Identified by the chain's name (exact, case-sensitive).
class TFreispielPunktzahlBestenliste {
public:
    std::string Name;
    std::vector<TBestenlistenDaten> Eintraege;

    void Eintragen(uint32_t wert, TSpielernamenfrage& namensfrage);
    void Einfuegen(std::string spieler, uint32_t wert);
    void MarkierungenLoeschen();
    bool HatEintraege() const { return !Eintraege.empty(); }
    void Leeren() { Eintraege.clear(); }

    // The list block: reserved int32, coded name, entry count, entry records.
    bool Schreiben(TDateiSchreiber& datei) const;
    void Lesen(TDateiLeser& datei);

    void Zeichnen(TLeinwand& leinwand) const;
};
