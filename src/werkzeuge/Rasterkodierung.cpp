// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rasterkodierung.h"

#include "common/Farbe.h"
#include "level/Spielfelddaten.h"

#include <QBuffer>
#include <QImageWriter>

namespace Rasterkodierung {

// `codes` holds the rows one after another and needs at least breite * hoehe entries. The right
// and lower edges of a result are exclusive: the rows 5 5 0 and 5 5 5 give {5, 0, 0, 2, 2} and,
// for the cell left over, {5, 2, 1, 3, 2}.
std::vector<TFarbrechteck> RechteckeAusRaster(const std::vector<int32_t>& codes, int32_t breite, int32_t hoehe) {
    std::vector<TFarbrechteck> rechtecke;
    // Cells that a rectangle already covers. They neither start a rectangle nor extend one, so no
    // two rectangles overlap.
    std::vector<bool> belegt(codes.size(), false);
    const auto index = [breite](int32_t x, int32_t y) {
        return static_cast<size_t>(y) * static_cast<size_t>(breite) + static_cast<size_t>(x);
    };
    for (int32_t y = 0; y < hoehe; ++y)
        for (int32_t x = 0; x < breite; ++x) {
            const int32_t code = codes[index(x, y)];
            if (code == 0 || belegt[index(x, y)])
                continue;
            int32_t rechts = x;
            while (rechts < breite && codes[index(rechts, y)] == code && !belegt[index(rechts, y)])
                ++rechts;
            // Row y matches by the run just measured, so growth begins one row below and ends at
            // the first row with a differing or covered cell.
            int32_t unten = y + 1;
            for (; unten < hoehe; ++unten) {
                bool gleich = true;
                for (int32_t i = x; i < rechts && gleich; ++i)
                    gleich = codes[index(i, unten)] == code && !belegt[index(i, unten)];
                if (!gleich)
                    break;
            }
            for (int32_t j = y; j < unten; ++j)
                for (int32_t i = x; i < rechts; ++i)
                    belegt[index(i, j)] = true;
            rechtecke.push_back({code, x, y, rechts, unten});
        }
    return rechtecke;
}

QImage RasterBild(const std::vector<int32_t>& codes, int32_t breite, int32_t hoehe) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    for (int32_t y = 0; y < hoehe; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int32_t x = 0; x < breite; ++x)
            zeile[x] = RgbAusFarbe(static_cast<TFarbe>(codes[static_cast<size_t>(y) * static_cast<size_t>(breite) +
                                                            static_cast<size_t>(x)]));
    }
    return bild;
}

QByteArray Bilddatei(const QImage& bild, const char* format) {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, format);
    // A failed write may leave some bytes in the buffer, so the result of write decides and a
    // partial file is dropped.
    return schreiber.write(bild) ? bytes : QByteArray();
}

} // namespace Rasterkodierung
