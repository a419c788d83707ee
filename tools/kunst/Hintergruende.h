// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Playfield backgrounds: a textured floor per theme with the playfield's walls and growth
// cells painted in, so the picture shows what the grid holds.

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace kunst {

struct TRaster {
    int Spalten = 0;
    int Zeilen = 0;
    std::vector<int32_t> Codes; // row by row

    int32_t Code(int x, int y) const {
        if (x < 0 || y < 0 || x >= Spalten || y >= Zeilen)
            return -1;
        return Codes[static_cast<size_t>(y) * Spalten + x];
    }
};

// The themes the generator knows, by background file name without extension.
bool HintergrundBekannt(const QString& thema);

// Paints the background of `thema` for a grid drawn with `zelle` pixels per cell.
QImage HintergrundMalen(const QString& thema, const TRaster& raster, int zelle);

} // namespace kunst
