// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "level/Spielfelddaten.h"

#include <QString>
#include <QStringList>
#include <map>

// What a source says beyond the playfield's values, kept so that writing it again says it the same
// way: the picture files it read (absolute, cleaned paths) and the character of each grid code.
struct TQuellangaben {
    QStringList Bilddateien;
    std::map<int32_t, QChar> Rasterzeichen;
};

// The readable source of a playfield: a JSON file whose grid is drawn as rows of characters and
// whose pictures are files beside it or filled rectangles. Paths in it are relative to its folder;
// its texts are UTF-8 and become Windows-1252.
class TSpielfeldquelle {
public:
    // Reads the source at `pfad` into `daten`, every picture encoded as the source asks, and
    // checks that the playfield it gives reads back. On a bad source returns false with `fehler`
    // naming the file and the field: `Wiese.json: "raster.legende": Zeichen 'x' in Zeile 3 fehlt`.
    // With `angaben`, also notes what TQuellangaben keeps.
    static bool Lesen(const QString& pfad, TSpielfelddaten& daten, QString& fehler, TQuellangaben* angaben = nullptr);
};
