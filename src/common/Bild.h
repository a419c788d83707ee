// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Farbe.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

class QImageReader;

// A picture: pixels, a transparency flag and the colour that is skipped when it is set.
// Pictures made by the game hold 32 bits per pixel (QImage::Format_RGB32).
class TBild {
public:
    TBild() = default;
    TBild(int breite, int hoehe) { NeueGroesse(breite, hoehe); }

    int Breite() const { return Pixel.width(); }
    int Hoehe() const { return Pixel.height(); }
    bool Leer() const { return Pixel.isNull(); }

    // Makes a 32-bit picture of the size with every pixel 0 (black).
    void NeueGroesse(int breite, int hoehe);

    // The colour value at (x, y); -1 outside the picture.
    int32_t Farbwert(int x, int y) const;
    void FarbwertSetzen(int x, int y, TFarbe farbe);

    bool Transparent = false;
    TFarbe TransparenteFarbe = 0;

    QImage& Bilddaten() { return Pixel; }
    const QImage& Bilddaten() const { return Pixel; }
    // Replaces the pixels by a 32-bit copy of the image.
    void Uebernehmen(const QImage& bild);

    // The pixels as drawn: with the transparent colour keyed out when the flag is set.
    QImage Zeichenvorlage() const;

    // Loads a picture file; the extension chooses the format (bmp, jpg/jpeg, png, ico, ...).
    bool DateiLaden(const QString& pfad);
    // Decodes picture file bytes; `endung` is the file name extension that names the format.
    bool DatenLaden(const QByteArray& daten, const QByteArray& endung);
    // Decodes a Windows bitmap file as stored: the colour values of its pixels, whatever alpha
    // its header declares (as a bitmap is drawn where alpha means nothing).
    bool BitmapLaden(const QByteArray& daten);

private:
    bool Lesen(QImageReader& leser, bool alphaVerwerfen = false);

    QImage Pixel;
};
