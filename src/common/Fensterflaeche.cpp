// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fensterflaeche.h"

#include "Bildschirmmassstab.h"
#include "Farbe.h"
#include "Leinwand.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

// Makes a window's backing image in device pixels and paints regions of it back. The ratio stored
// in the image links the two steps: showing reads it from there, not from the window.
QImage FensterflaecheAnlegen(const QWidget& fenster) {
    const double verhaeltnis = Geraeteverhaeltnis(fenster);
    // At least 1 x 1, since an image without width or height would be null.
    QImage flaeche(Geraetegroesse(QSize(std::max(fenster.width(), 1), std::max(fenster.height(), 1)), verhaeltnis),
                   QImage::Format_RGB32);
    flaeche.setDevicePixelRatio(verhaeltnis);
    flaeche.fill(RgbAusFarbe(Systemfarbe(TSystemfarbe::BtnFace)));
    return flaeche;
}

void FensterflaecheZeigen(QPainter& maler, const QImage& flaeche, const QRegion& bereich) {
    const double v = flaeche.devicePixelRatio();
    if (v == 1.0) {
        for (const QRect& r : bereich)
            maler.drawImage(r, flaeche, r);
        return;
    }
    for (const QRect& r : bereich) {
        // right() and bottom() are inclusive, hence the + 1. At v = 1.5, logical x 3 to 7 spans
        // 4.5 to 12, so device pixels 3 to 12 are taken.
        const QRect geraet = QRect(QPoint(static_cast<int>(std::floor(r.left() * v)) - 1,
                                          static_cast<int>(std::floor(r.top() * v)) - 1),
                                   QPoint(static_cast<int>(std::ceil((r.right() + 1) * v)),
                                          static_cast<int>(std::ceil((r.bottom() + 1) * v))))
                                 .intersected(flaeche.rect());
        if (!geraet.isEmpty())
            maler.drawImage(QRectF(geraet.x() / v, geraet.y() / v, geraet.width() / v, geraet.height() / v), flaeche,
                            QRectF(geraet));
    }
}
