// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <vector>

struct TFarbrechteck;

// Ways to store a grid of cell codes as a picture record, shared by the playfield source and the
// workshop.
namespace Rasterkodierung {

// Greedy rectangles over equal codes, row by row: a run along the row, grown downwards while the
// rows below hold the same run. Free cells need none, an encoding-0 picture starts all zero.
std::vector<TFarbrechteck> RechteckeAusRaster(const std::vector<int32_t>& codes, int32_t breite, int32_t hoehe);

// The grid as a 32-bit picture: each pixel's colour value is its cell's code.
QImage RasterBild(const std::vector<int32_t>& codes, int32_t breite, int32_t hoehe);

// A picture file of the format ("bmp", "png", "jpg") holding the picture; empty when it failed.
QByteArray Bilddatei(const QImage& bild, const char* format);

} // namespace Rasterkodierung
