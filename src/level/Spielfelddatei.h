// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Spielfelddaten.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <string_view>

// Key arguments of the coded strings of a playfield file. The step sound and the name of an
// embedded picture file share one.
namespace Spielfeldschluessel {
inline constexpr uint8_t Nachfolger = 0x1D;    // NachfolgerDatei
inline constexpr uint8_t Freispiel = 0x2B;     // FreispielListe
inline constexpr uint8_t Ueberspringen = 0x35; // the skipped texts
inline constexpr uint8_t Adresse = 0x47;       // picture-list and replacement-picture addresses
inline constexpr uint8_t Schritt = 0x53;       // SchrittSound and embedded picture file names
inline constexpr uint8_t Unfall = 0x61;        // UnfallSound
inline constexpr uint8_t Element = 0x6F;       // element sounds
} // namespace Spielfeldschluessel

inline constexpr std::string_view SpielfeldKennungstext = "ZolkSpielfeld";

// How reading a playfield file ended.
enum class TLesestand {
    Gelesen,        // the whole file was read
    FalscheKennung, // the tag differs: the file error message is due
    FalscheVersion, // version above 2: the file error message is due
    Defekt,         // a picture does not decode, the file ends early, a count or size is absurd,
                    // the grid holds more element cells than TBildgrenzen allows or drawing them
                    // would cost more: the file error message is due
    Abgelehnt,      // the caller's identity check refused the file: quiet
    LeeresRaster,   // the grid has width 0: quiet, nothing after the grid was read
};

class TDateiLeser;

// Reads the head of a playfield file, from the tag to Spielfeldart, as SpielfeldDekodieren does;
// Gelesen when all of it stood in the file. The playfield scan reads no further.
TLesestand SpielfeldkopfLesen(TDateiLeser& leser, std::string_view kennung, TSpielfelddaten& daten,
                              const std::function<bool(int32_t spielfeldKennung)>& kennungPruefen = {});

// Reads a whole playfield file from its bytes into `daten`. After the identity number has been
// read, `kennungPruefen` (when given) decides whether reading goes on. Reading ends in bounded
// time and memory whatever the bytes hold.
// Every field the file holds is assigned; FreispielListe is emptied first. Fields the file does
// not hold keep what `daten` held: the successor fields of a version-0 file, and NachfolgerDatei,
// NachfolgerKennung and ImmerWaehlbar when HatNachfolger is not set. The addresses of kinds other
// than 2 and 3 are empty. After any result but Gelesen, `daten` may hold part of the file.
TLesestand SpielfeldDekodieren(const QByteArray& datei, std::string_view kennung, TSpielfelddaten& daten,
                               const std::function<bool(int32_t spielfeldKennung)>& kennungPruefen = {});

// The bytes of a playfield file holding `daten`, written from the stored side of every picture.
QByteArray SpielfeldKodieren(const TSpielfelddaten& daten);

// The number of grid columns: the width the grid record gives (a grid picture of rows but no
// columns, or of columns but no rows, decodes to no picture).
int32_t Rasterspalten(const TSpielfelddaten& daten);

// Pixels per cell: the playfield picture's width divided by the number of grid columns; 0 for a
// grid without columns.
int32_t Zellgroesse(const TSpielfelddaten& daten);
