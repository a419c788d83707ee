// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zeichenvorlage.h"

// Splits each row of an ARGB32 picture into runs of fully opaque or partly transparent pixels and
// leaves out the clear ones; a null picture or one of another format keeps an empty list.
TZeichenvorlage::TZeichenvorlage(QImage bild) : Pixel(std::move(bild)) {
    if (!Zerlegt())
        return;
    const auto art = [](QRgb p) { return qAlpha(p) == 255 ? 1 : qAlpha(p) == 0 ? 0 : 2; };
    for (int y = 0; y < Pixel.height(); ++y) {
        const auto* zeile = reinterpret_cast<const QRgb*>(Pixel.constScanLine(y));
        int x = 0;
        while (x < Pixel.width()) {
            const int a = art(zeile[x]);
            int ende = x + 1;
            while (ende < Pixel.width() && art(zeile[ende]) == a)
                ++ende;
            if (a != 0)
                Teile.push_back({y, x, ende - x, a == 1});
            x = ende;
        }
    }
}
