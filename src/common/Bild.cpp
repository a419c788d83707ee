// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bild.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

// Keeps a picture as 32-bit pixels and brings loaded files into that form. The three load methods
// set up a reader and pass it to Lesen, which decodes and hands the result to Uebernehmen, where
// any alpha is flattened onto black. Single pixels are then read and set in place, and
// Zeichenvorlage derives a copy with alpha for drawing. A size without area leaves the picture
// empty.
void TBild::NeueGroesse(int breite, int hoehe) {
    if (breite <= 0 || hoehe <= 0) {
        Pixel = QImage();
        return;
    }
    Pixel = QImage(breite, hoehe, QImage::Format_RGB32);
    Pixel.fill(0xFF000000u);
}

// An empty picture has width and height 0, so every position counts as outside.
int32_t TBild::Farbwert(int x, int y) const {
    if (x < 0 || y < 0 || x >= Pixel.width() || y >= Pixel.height())
        return -1;
    const auto* zeile = reinterpret_cast<const QRgb*>(Pixel.constScanLine(y));
    return static_cast<int32_t>(FarbeAusRgb(zeile[x]));
}

void TBild::FarbwertSetzen(int x, int y, TFarbe farbe) {
    if (x < 0 || y < 0 || x >= Pixel.width() || y >= Pixel.height())
        return;
    auto* zeile = reinterpret_cast<QRgb*>(Pixel.scanLine(y));
    zeile[x] = RgbAusFarbe(farbe);
}

void TBild::Uebernehmen(const QImage& bild) {
    if (bild.isNull()) {
        Pixel = QImage();
        return;
    }
    if (!bild.hasAlphaChannel()) {
        Pixel = bild.convertToFormat(QImage::Format_RGB32);
        return;
    }
    // A picture with an alpha channel is drawn onto a black 32-bit picture of its size.
    NeueGroesse(bild.width(), bild.height());
    // Still null when the memory for the pixels could not be had.
    if (Pixel.isNull())
        return;
    QPainter maler(&Pixel);
    maler.drawImage(0, 0, bild);
}

QImage TBild::Zeichenvorlage() const {
    if (!Transparent || Pixel.isNull())
        return Pixel;
    QImage vorlage = Pixel.convertToFormat(QImage::Format_ARGB32);
    // The top byte is masked off here and below, so only red, green and blue decide a match.
    const QRgb schluessel = RgbAusFarbe(TransparenteFarbe) & 0x00FFFFFFu;
    for (int y = 0; y < vorlage.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(vorlage.scanLine(y));
        for (int x = 0; x < vorlage.width(); ++x) {
            if ((zeile[x] & 0x00FFFFFFu) == schluessel)
                zeile[x] = 0;
        }
    }
    return vorlage;
}

namespace {

QByteArray FormatVonEndung(QByteArray endung) {
    endung = endung.toLower();
    if (endung == "jpeg" || endung == "jpe" || endung == "jfif")
        return "jpg";
    return endung;
}

} // namespace

bool TBild::Lesen(QImageReader& leser, bool alphaVerwerfen) {
    leser.setDecideFormatFromContent(false);
    QImage bild = leser.read();
    // A failed read returns before Uebernehmen, so the old pixels stay.
    if (bild.isNull())
        return false;
    if (alphaVerwerfen && bild.hasAlphaChannel()) {
        // Non-premultiplied, so the colour values stay as stored; then every pixel opaque.
        bild.convertTo(QImage::Format_ARGB32);
        for (int y = 0; y < bild.height(); ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
            for (int x = 0; x < bild.width(); ++x)
                zeile[x] |= 0xFF000000u;
        }
        // Relabels the pixels without converting them. With no alpha channel left, Uebernehmen
        // copies instead of blending: a stored 0x00FF0000 ends as opaque red, not black.
        bild.reinterpretAsFormat(QImage::Format_RGB32);
    }
    Uebernehmen(bild);
    return true;
}

bool TBild::DateiLaden(const QString& pfad) {
    QImageReader leser(pfad, FormatVonEndung(QFileInfo(pfad).suffix().toLatin1()));
    return Lesen(leser);
}

bool TBild::DatenLaden(const QByteArray& daten, const QByteArray& endung) {
    QByteArray kopie = daten;
    // QBuffer takes a non-const array, hence the copy.
    QBuffer puffer(&kopie);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, FormatVonEndung(endung));
    return Lesen(leser);
}

bool TBild::BitmapLaden(const QByteArray& daten) {
    QByteArray kopie = daten;
    QBuffer puffer(&kopie);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, "bmp");
    return Lesen(leser, true);
}
