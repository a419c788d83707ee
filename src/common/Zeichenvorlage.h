// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

// A picture as TBild::Zeichenvorlage gives it, prepared once for drawing many times (the snake's
// head and body parts at each step): for each row, the runs of pixels that show. Opaque runs are
// copied whole, partly transparent pixels blended, transparent ones skipped, with the pixels
// TLeinwand::VorlageZeichnen gives for the picture itself.
class TZeichenvorlage {
public:
    TZeichenvorlage() = default;
    explicit TZeichenvorlage(QImage bild);

    const QImage& Bild() const { return Pixel; }
    bool Leer() const { return Pixel.isNull(); }

    // Pixels of one row that show, all opaque or all partly transparent.
    struct TLauf {
        int Zeile = 0;
        int Anfang = 0;
        int Laenge = 0;
        bool Deckend = true;
    };
    // In row order, left to right within a row; empty for an opaque picture (a copy of rows) or
    // one of another format than 32-bit with alpha.
    const std::vector<TLauf>& Laeufe() const { return Teile; }
    // Whether the picture's runs are known (32 bits with alpha): otherwise it draws as a whole.
    bool Zerlegt() const { return Pixel.format() == QImage::Format_ARGB32; }

private:
    QImage Pixel;
    std::vector<TLauf> Teile;
};
