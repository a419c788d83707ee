// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

class TDateiLeser;
class TDateiSchreiber;

// Key arguments of the coded strings in "Bestenliste.dat": one for player names, one shared by
// the names of time lists and free-play lists. Fixed for good: changing them makes old files
// unreadable.
inline constexpr uint8_t SpielernamenSchluessel = 0x2F;
inline constexpr uint8_t ListennamenSchluessel = 0x53;

// One high-score entry: a player's name with one ranked value (points or whole seconds).
class TBestenlistenDaten {
public:
    std::string Spieler; // 8-bit text as entered; may be empty or "?"
    uint32_t Wert = 0;
    bool Neu = false; // entered during the current game; never stored

    // The entry record: reserved int32 0, the coded name, the value.
    bool Schreiben(TDateiSchreiber& datei) const;
    void Lesen(TDateiLeser& datei);

    bool operator==(const TBestenlistenDaten&) const = default;
};
