// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Playfields for the engine tests, built from rows of characters and written as real files.
//
//   '.' free   '#' wall   'g' goal (10 points)   'p' plain (5 points, 0.5 lives)
//   'r' recurring (1 point)   'l' a life (neither goal nor recurring, +1.0 lives)
//   'x' an element code without a kind   '3' the odd code 3
//
// Every cell is Zelle pixels wide. The playfield picture is Hintergrundfarbe with Mauerfarbe on
// the walls; each element is a square of its colour. The head is Kopffarbe with a Kopfnase column
// on its right edge, the body Koerperfarbe with a Koerpernase column on its right edge, so that a
// test can read the orientation from the pixels. Both are transparent on Durchsichtig (their
// top-left pixel).

#include "common/Farbe.h"
#include "level/Spielfelddaten.h"
#include "level/Zolkelemente.h"

#include <QString>
#include <string>
#include <vector>

namespace Spielfeldbau {

inline constexpr int Zelle = 4;

inline constexpr TFarbe Hintergrundfarbe = FarbeWert(0, 128, 0);
inline constexpr TFarbe Mauerfarbe = FarbeWert(128, 128, 128);
inline constexpr TFarbe Kopffarbe = FarbeWert(255, 0, 0);
inline constexpr TFarbe Kopfnase = FarbeWert(255, 255, 255);
inline constexpr TFarbe Koerperfarbe = FarbeWert(0, 0, 255);
inline constexpr TFarbe Koerpernase = FarbeWert(255, 255, 0);
inline constexpr TFarbe Durchsichtig = FarbeWert(255, 0, 255);
inline constexpr TFarbe Zielfarbe = FarbeWert(255, 165, 0);
inline constexpr TFarbe Einfachfarbe = FarbeWert(128, 0, 128);
inline constexpr TFarbe Wiederfarbe = FarbeWert(0, 128, 128);
inline constexpr TFarbe Lebensfarbe = FarbeWert(128, 0, 0);

inline constexpr int32_t CodeZiel = 200;
inline constexpr int32_t CodeEinfach = 202;
inline constexpr int32_t CodeWieder = 204;
inline constexpr int32_t CodeOhneArt = 206;
inline constexpr int32_t CodeLeben = 208;

// A version-2 playfield of kind 1: identity 4711, 60 s target, 10 points per second, 100 ms steps,
// sounds "schritt.wav" and "unfall.wav", element sounds "<letter>.wav".
TSpielfelddaten Plan(const std::vector<std::string>& zeilen, const std::vector<TZolkElemente>& start);

// Writes the playfield as <ordner>/Spielfelder/<name> and returns the path.
QString Schreiben(const QString& ordner, const std::string& name, const TSpielfelddaten& daten);

} // namespace Spielfeldbau
